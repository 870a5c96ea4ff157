#include "platform/files/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/process/Pause.h"

namespace platform {

FileLockResult WaitForFileLock(int fd, std::chrono::milliseconds wait) {
    if (fd < 0) return FileLockResult::NotUsable;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLockResult::Locked;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return FileLockResult::NotUsable;
        if (std::chrono::steady_clock::now() >= until) return FileLockResult::InUse;
        // Staggered pauses, so that many waiters do not all try at the same moments.
        PauseFor(std::chrono::milliseconds(5 + (attempt % 8) * 5));
    }
}

LockFile::Open LockFile::OpenAt(const std::string& path, unsigned mode) {
    fd_.Reset();
    // O_NONBLOCK: a FIFO planted there must not hang the open; fstat refuses it below.
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // An existing file is opened without O_CREAT: in a sticky folder the kernel refuses
        // O_CREAT on another user's file even when it exists. Reading is enough for a flock.
        int fd = ::open(path.c_str(), O_RDONLY | flags);
        // One this user may not open guards files it may not change either.
        if (fd < 0 && errno != ENOENT)
            return errno == ENOTDIR || errno == EACCES || errno == EPERM ? Open::NoAccess
                                                                         : Open::NotUsable;
        if (fd < 0) {
            fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | flags, mode);
            if (fd < 0 && errno == EEXIST) continue;  // made meanwhile: open that one
            if (fd < 0) {
                const bool cannotCreate = errno == EACCES || errno == EPERM || errno == EROFS ||
                                          errno == ENOENT || errno == ENOTDIR;
                return cannotCreate ? Open::NoAccess : Open::NotUsable;
            }
            (void)::fchmod(fd, mode);  // others who share the folder must open it too; best effort
        }
        fd_.Reset(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            fd_.Reset();
            return Open::NotUsable;
        }
        return Open::Opened;
    }
    return Open::NotUsable;
}

FileLockResult LockFile::Lock(std::chrono::milliseconds wait) {
    return WaitForFileLock(fd_.get(), wait);
}

}  // namespace platform
