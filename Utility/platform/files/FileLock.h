#pragma once
// Processes that take turns at a file: an exclusive flock on it, waited for a bounded time.
// flock, not a record lock: it belongs to the open file, so a second descriptor of the same file
// in this process cannot drop it, and a child started with fork does not keep it past exec
// (the descriptors are close-on-exec).
#include <chrono>
#include <string>

#include "platform/base/UniqueFd.h"

namespace platform {

enum class FileLockResult {
    Locked,     // the lock is ours
    InUse,      // another holder kept it for the whole wait
    NotUsable,  // not a lock we may take: a link, not a regular file, or another error
};

// Takes the exclusive flock of the open file fd, trying again for up to `wait` while another
// holds it. The pauses go through PauseFor, so a window's thread goes on painting meanwhile.
[[nodiscard]] FileLockResult WaitForFileLock(int fd, std::chrono::milliseconds wait);

// A lock file shared by the processes of every user who may change the files it guards.
class LockFile {
public:
    enum class Open {
        Opened,     // the file is open (Lock may follow)
        NoAccess,   // one this user may not open, or it is missing and cannot be created here,
                    // or the folder is missing: this user can change nothing that it guards
        NotUsable,  // a link or not a regular file: refused, never followed
    };

    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens path without following a link, creating it with `mode` (whatever the umask) when
    // missing; an existing file of another user is opened, never replaced.
    [[nodiscard]] Open OpenAt(const std::string& path, unsigned mode);
    // WaitForFileLock on the open file.
    [[nodiscard]] FileLockResult Lock(std::chrono::milliseconds wait);
    // Gives the lock up and closes the file.
    void Release() { fd_.Reset(); }
    bool IsOpen() const { return fd_.valid(); }

private:
    UniqueFd fd_;
};

}  // namespace platform
