#include "platform/files/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/process/Pause.h"

namespace platform {

namespace {

// Byte ranges of the lock file. Process-owned record locks (not flock) on purpose: a child
// started with fork (pppd, a helper) never inherits them, so only this process's end frees them.
constexpr off_t kInstanceByte = 0;
constexpr off_t kInitialisingByte = 1;
// The holder writes '1' here while it initialises and '0' once it is ready, so a successor can
// tell a holder that died initialising (abandoned) from one that ended after it was ready.
constexpr off_t kStateByte = 8;

constexpr auto kPollInterval = std::chrono::milliseconds(20);

struct flock OneByte(short type, off_t byte) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

bool TryLock(int fd, off_t byte) {
    struct flock fl = OneByte(F_WRLCK, byte);
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

void Unlock(int fd, off_t byte) {
    struct flock fl = OneByte(F_UNLCK, byte);
    ::fcntl(fd, F_SETLK, &fl);
}

// Effective uid of a process from /proc (its folder's owner is root for a process that changed
// its ids, so the status file is read instead).
bool EffectiveUidOf(pid_t pid, uid_t& uid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        long real = -1, effective = -1;
        if (!(fields >> real >> effective) || effective < 0) return false;
        uid = static_cast<uid_t>(effective);
        return true;
    }
    return false;
}

enum class Holder { kNone, kSameUser, kOtherUser, kGone };

// Who holds the instance lock. A holder outside our pid namespace shows as pid 0 and cannot be
// reached from here: it counts as another user's.
Holder InstanceHolder(int fd) {
    struct flock fl = OneByte(F_WRLCK, kInstanceByte);
    if (::fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return Holder::kNone;
    if (fl.l_pid <= 0) return Holder::kOtherUser;
    uid_t uid = 0;
    if (!EffectiveUidOf(fl.l_pid, uid)) return Holder::kGone;  // ended meanwhile
    return uid == ::geteuid() ? Holder::kSameUser : Holder::kOtherUser;
}

// Opens the lock file shared by all users. An existing file is opened without O_CREAT: in a
// sticky folder fs.protected_regular refuses O_CREAT on another user's file even when it exists.
// An existing file we may not open belongs to another user (access denied); a folder we may not
// create in is just unusable.
int OpenLockFile(const std::string& path, InstanceLockResult& error) {
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno != ENOENT) {
            error = (errno == EACCES || errno == EPERM) ? InstanceLockResult::kAccessDenied
                                                        : InstanceLockResult::kFailed;
            return -1;
        }
        if (fd < 0) {
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                error = InstanceLockResult::kFailed;
                return -1;
            }
            ::fchmod(fd, 0666);  // the umask must not shut other users out
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = InstanceLockResult::kFailed;
            return -1;
        }
        return fd;
    }
    error = InstanceLockResult::kFailed;
    return -1;
}

}  // namespace

std::string InstanceLockFolder() {
    const char* env = std::getenv("ZR5KA_LOCK_DIR");
    return (env && *env) ? std::string(env) : std::string("/run/lock");
}

InstanceLock::~InstanceLock() {
    Close();
}

InstanceLockResult InstanceLock::Acquire(const std::string& folder, const std::string& name,
                                         int waitMs) {
    Close();
    InstanceLockResult error = InstanceLockResult::kFailed;
    const int fd = OpenLockFile(folder + "/" + name + ".lock", error);
    if (fd < 0) return error;

    auto fail = [fd](InstanceLockResult r) {
        ::close(fd);  // drops every record lock of this process on the file
        return r;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Another user's copy is refused at once, as its mutex would refuse to open.
        if (InstanceHolder(fd) == Holder::kOtherUser)
            return fail(InstanceLockResult::kAccessDenied);
        if (TryLock(fd, kInitialisingByte)) {
            if (TryLock(fd, kInstanceByte)) break;
            const Holder holder = InstanceHolder(fd);
            if (holder == Holder::kSameUser) return fail(InstanceLockResult::kAnotherInstance);
            if (holder == Holder::kOtherUser) return fail(InstanceLockResult::kAccessDenied);
            Unlock(fd, kInitialisingByte);  // the holder ended meanwhile: try again
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) return fail(InstanceLockResult::kFailed);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return fail(InstanceLockResult::kTimedOut);
        PauseFor(std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(kPollInterval, deadline - now)));
    }

    char state = 0;
    const bool abandoned = ::pread(fd, &state, 1, kStateByte) == 1 && state == '1';
    if (::pwrite(fd, "1", 1, kStateByte) != 1) return fail(InstanceLockResult::kFailed);
    fd_ = fd;
    initialising_ = true;
    return abandoned ? InstanceLockResult::kAbandoned : InstanceLockResult::kFirstInstance;
}

void InstanceLock::InitialisationDone() {
    if (fd_ < 0 || !initialising_) return;
    // Should this write fail, a successor after our end reports kAbandoned: it goes on either way.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, "0", 1, kStateByte);
    Unlock(fd_, kInitialisingByte);
    initialising_ = false;
}

void InstanceLock::Close() {
    if (fd_ < 0) return;
    InitialisationDone();  // an orderly end is not a crash
    ::close(fd_);
    fd_ = -1;
}

bool InstanceRunning(const std::string& folder, const std::string& name) {
    const int fd = ::open((folder + "/" + name + ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = InstanceHolder(fd) != Holder::kNone;
    ::close(fd);
    return held;
}

}  // namespace platform
