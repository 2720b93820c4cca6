// A results file replaced whole or not at all.
#pragma once

#include "tools/replaced_file.h"

#include <string>
#include <utility>

namespace granulix::bench {

// A file's new text, first written beside it under a name of its own (stage) and then moved over it
// (commit): a run that fails while writing, say on a full disk, leaves the earlier file whole, and files
// staged together can be replaced only once all of them are written. A path that leads to anything but
// a regular file (such as /dev/stdout) is written straight to at commit, as any other program's output
// would be. Failures are reported on standard error, naming the path and the system's reason.
class StagedFile {
public:
    explicit StagedFile(std::string path) : path_(std::move(path)) {}

    bool stage(const std::string& text);
    bool commit();

private:
    bool failed(int error) const;

    std::string path_;
    tools::ReplacedFile replaced_{".granulix-bench"}; // a regular file's new text
    std::string inPlace_;                             // the text for a path that is not a regular file
    enum class Staged { kNothing, kReplacing, kInPlace } staged_ = Staged::kNothing;
};

} // namespace granulix::bench
