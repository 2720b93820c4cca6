#include "tools/replaced_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace granulix::tools {

namespace {

// The permission bits the process takes away from new files (read back by setting and restoring it).
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes all of `bytes` to `file`; 0, or the error that stopped it.
int writeAll(int file, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        done += static_cast<size_t>(written);
    }
    return 0;
}

// Where a path that names nothing leads: itself, or, when it is a symbolic link to a file that does not
// exist yet, the path at the end of the links, so that the file is made there and the link is left
// standing. 0, or the error that stopped the links being followed.
int danglingLinkEnd(std::string& path) {
    constexpr int kMostLinks = 40; // as the system follows them
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(link.st_mode)) return 0;
        if (links == kMostLinks) return ELOOP;
        std::string to(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), to.data(), to.size());
        if (length < 0) return errno;
        if (static_cast<size_t>(length) == to.size()) return ENAMETOOLONG;
        to.resize(static_cast<size_t>(length));
        const std::filesystem::path next(to);
        path = next.is_absolute() ? to : (std::filesystem::path(path).parent_path() / next).string();
    }
}

} // namespace

ReplacedFile::~ReplacedFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int ReplacedFile::stage(const std::string& path, const struct stat* existing, std::string_view bytes) {
    target_ = path;
    if (existing != nullptr) {
        char* const real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) return errno;
        target_ = real;
        std::free(real);
    } else if (const int fault = danglingLinkEnd(target_); fault != 0) {
        return fault;
    }
    const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    std::string temporary =
        ((folder.empty() ? std::filesystem::path(".") : folder) / (temporaryName_ + "-XXXXXX")).string();
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return errno;
    temporary_ = std::move(temporary);
    // The new file takes the permissions of the one it replaces, or those any new file gets here.
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : 0666 & ~currentUmask();
    int fault = ::fchmod(file, mode) == 0 ? writeAll(file, bytes) : errno;
    if (::close(file) != 0 && fault == 0) fault = errno;
    if (fault != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    return fault;
}

int ReplacedFile::commit() {
    if (temporary_.empty()) return EINVAL; // nothing staged
    const int fault = ::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
    if (fault != 0) ::unlink(temporary_.c_str());
    temporary_.clear();
    return fault;
}

TerminationSignalsHeld::TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

} // namespace granulix::tools
