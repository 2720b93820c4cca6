// A regular file replaced whole or not at all: standard library and POSIX only, for every tool that
// writes a file a user may want to keep.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <signal.h>
#include <sys/stat.h>

namespace granulix::tools {

// The new bytes are written beside the file the path leads to (through any symbolic links, also to a
// file that does not exist yet, which is then made where the link leads) under a name of their own,
// with the permissions of the file they replace or those any new file gets here, and moved over it in
// one step by commit(). A write that fails leaves the earlier file as it was and nothing of its own
// behind, and bytes staged and never committed are removed. Errors are the system's numbers, 0 for none.
class ReplacedFile {
public:
    // `temporaryName` begins the name the bytes are staged under (".granulix-frame").
    explicit ReplacedFile(std::string temporaryName) : temporaryName_(std::move(temporaryName)) {}
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    ~ReplacedFile();

    // `existing` is what stat() found at `path`, a regular file; nullptr when nothing is there yet.
    int stage(const std::string& path, const struct stat* existing, std::string_view bytes);
    int commit();

private:
    std::string temporaryName_;
    std::string target_;
    std::string temporary_; // the staged bytes, until they are committed or dropped
};

// While one lives, the signals that end a process by default and that a user or the system sends to
// ask it to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT) wait; when it goes, any that came are delivered as
// they would have been. Around the staging and commit of a ReplacedFile, they then cannot end the
// process between the two and leave the staged file behind.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t saved_;
};

} // namespace granulix::tools
