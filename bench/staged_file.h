// A results file replaced whole or not at all.
#pragma once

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
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile(); // a staged text never committed is removed

    bool stage(const std::string& text);
    bool commit();

private:
    bool failed(int error);

    std::string path_;
    std::string target_;    // where the path leads, through any symbolic links
    std::string temporary_; // the staged text, until it is committed or dropped
    std::string inPlace_;   // the text for a path that is not a regular file
    bool staged_ = false;
};

} // namespace granulix::bench
