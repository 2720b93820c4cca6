#include "staged_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace granulix::bench {

namespace {

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes all of `text` to `file`; 0, or the error that stopped it.
int writeAll(int file, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

StagedFile::~StagedFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool StagedFile::failed(int error) {
    std::cerr << "granulix-bench: cannot write " << path_ << ": "
              << std::generic_category().message(error != 0 ? error : EIO) << '\n';
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

bool StagedFile::stage(const std::string& text) {
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return failed(errno);
    if (exists && S_ISDIR(existing.st_mode)) return failed(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        inPlace_ = text;
        staged_ = true;
        return true;
    }
    // A file its owner made read-only stays as it is, although the folder would let it be replaced.
    if (exists && ::access(path_.c_str(), W_OK) != 0) return failed(errno);
    target_ = path_;
    if (exists) {
        char* const real = ::realpath(path_.c_str(), nullptr);
        if (real == nullptr) return failed(errno);
        target_ = real;
        std::free(real);
    }
    const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    temporary_ = ((folder.empty() ? std::filesystem::path(".") : folder) / ".granulix-bench-XXXXXX").string();
    const int file = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        temporary_.clear(); // nothing was made
        return failed(error);
    }
    // The new file takes the permissions of the one it replaces, or those any new file gets here.
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~currentUmask();
    int fault = ::fchmod(file, mode) == 0 ? writeAll(file, text) : errno;
    if (::close(file) != 0 && fault == 0) fault = errno;
    if (fault != 0) return failed(fault);
    staged_ = true;
    return true;
}

bool StagedFile::commit() {
    if (!staged_) return false;
    staged_ = false;
    if (temporary_.empty()) {
        errno = 0;
        std::ofstream out(path_, std::ios::binary);
        out << inPlace_;
        out.close();
        return out ? true : failed(errno);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failed(errno);
    temporary_.clear();
    return true;
}

} // namespace granulix::bench
