/*
 * Writes a results file in two steps: stage checks the path and prepares the text, commit puts it
 * in place. The staged_ state carries the choice between replacing and writing directly from one
 * to the other.
 */
#include "staged_file.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace granulix::bench {

bool StagedFile::failed(int error) const {
    // A failed stream need not set errno, so 0 is reported as a general I/O error.
    std::cerr << "granulix-bench: cannot write " << path_ << ": "
              << std::generic_category().message(error != 0 ? error : EIO) << '\n';
    return false;
}

bool StagedFile::stage(const std::string& text) {
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return failed(errno);
    if (exists && S_ISDIR(existing.st_mode)) return failed(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        inPlace_ = text;
        staged_ = Staged::kInPlace;
        return true;
    }
    // A file its owner made read-only stays as it is, although the folder would let it be replaced.
    if (exists && ::access(path_.c_str(), W_OK) != 0) return failed(errno);
    if (const int fault = replaced_.stage(path_, exists ? &existing : nullptr, text); fault != 0)
        return failed(fault);
    staged_ = Staged::kReplacing;
    return true;
}

bool StagedFile::commit() {
    // Cleared before any work, so each stage allows one commit, even a failing one.
    const Staged staged = staged_;
    staged_ = Staged::kNothing;
    switch (staged) {
    case Staged::kNothing:
        return false;
    case Staged::kReplacing:
        if (const int fault = replaced_.commit(); fault != 0) return failed(fault);
        return true;
    case Staged::kInPlace:
        break;
    }
    // Keeps an older error from being reported as this write's.
    errno = 0;
    std::ofstream out(path_, std::ios::binary);
    out << inPlace_;
    // Closing flushes, so late write errors reach the test below.
    out.close();
    return out ? true : failed(errno);
}

} // namespace granulix::bench
