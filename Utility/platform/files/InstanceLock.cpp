#include "platform/files/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <fstream>
#include <pwd.h>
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

// A process holding the instance lock of one lock file.
struct Holder {
    enum class Kind { kNone, kSameUser, kOtherUser, kGone } kind = Kind::kNone;
    long pid = 0;  // 0: outside our pid namespace (or none)
    long uid = -1;
};

std::string UserName(long uid) {
    if (uid < 0) return {};
    std::string buffer(16384, '\0');
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(static_cast<uid_t>(uid), &pw, buffer.data(), buffer.size(), &found) == 0 &&
        found && found->pw_name)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

// Who holds the instance lock. A holder outside our pid namespace shows as pid 0 and cannot be
// reached from here: it counts as another user's.
Holder InstanceHolder(int fd) {
    struct flock fl = OneByte(F_WRLCK, kInstanceByte);
    if (::fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return {};
    if (fl.l_pid <= 0) return {Holder::Kind::kOtherUser, 0, -1};
    uid_t uid = 0;
    if (!EffectiveUidOf(fl.l_pid, uid))
        return {Holder::Kind::kGone, fl.l_pid, -1};  // ended meanwhile
    return {uid == ::geteuid() ? Holder::Kind::kSameUser : Holder::Kind::kOtherUser, fl.l_pid,
            static_cast<long>(uid)};
}

// Opens a lock file to look at its locks only: never followed, never created, never a FIFO's
// open that blocks. -1 when it is missing, not a regular file, or not ours to read.
int OpenToLook(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Holder HolderOfPath(const std::string& path) {
    const int fd = OpenToLook(path);
    if (fd < 0) return {};
    const Holder h = InstanceHolder(fd);
    ::close(fd);  // never one of our own lock files: that would drop our locks
    return h;
}

// A holder of any lock file but number skip.
Holder OtherFilesHolder(const std::string& folder, const std::string& name, int skip,
                        std::string& heldPath) {
    for (int i = 0; i < kInstanceLockFiles; ++i) {
        if (i == skip) continue;
        const std::string path = InstanceLockPath(folder, name, i);
        const Holder h = HolderOfPath(path);
        if (h.kind == Holder::Kind::kSameUser || h.kind == Holder::Kind::kOtherUser) {
            heldPath = path;
            return h;
        }
    }
    return {};
}

std::string HolderWords(const Holder& h) {
    if (h.pid <= 0) return "a process outside this system's view";
    std::string words = "process " + std::to_string(h.pid);
    if (h.uid >= 0) words += " of user " + UserName(h.uid);
    return words;
}

InstanceLockNote HeldNote(const std::string& path, const Holder& h, const std::string& what) {
    return {path, h.pid, UserName(h.uid),
            "the lock file " + path + " is held by " + HolderWords(h) + what};
}

// How opening a lock file for the lock went.
struct Opened {
    enum class Kind { kOpen, kForeign, kRefused } kind = Kind::kRefused;
    int fd = -1;
    long owner = -1;     // kForeign: the file's owner
    std::string reason;  // kRefused: why, in words
};

std::string TypeWords(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Opens the lock file shared by all users. An existing file is opened without O_CREAT: in a
// sticky folder fs.protected_regular refuses O_CREAT on another user's file even when it exists.
// A link or anything but a regular file is refused unfollowed (O_NOFOLLOW, then fstat on what
// was opened); an existing file we may not open for writing is another user's (kForeign).
Opened OpenLockFile(const std::string& path) {
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = ::open(path.c_str(), flags);
        const int openErrno = errno;
        if (fd < 0 && openErrno != ENOENT) {
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) {
                if (errno == ENOENT) continue;  // removed meanwhile
                return {Opened::Kind::kRefused, -1, -1,
                        std::string("cannot be examined: ") + std::strerror(errno)};
            }
            if (!S_ISREG(st.st_mode))
                return {Opened::Kind::kRefused, -1, -1,
                        "is " + TypeWords(st.st_mode) +
                            (S_ISLNK(st.st_mode) ? ", not followed" : ", not used")};
            if ((openErrno == EACCES || openErrno == EPERM) && st.st_uid != ::geteuid())
                return {Opened::Kind::kForeign, -1, static_cast<long>(st.st_uid), {}};
            return {Opened::Kind::kRefused, -1, -1,
                    std::string("cannot be opened: ") + std::strerror(openErrno)};
        }
        if (fd < 0) {
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0)
                return {Opened::Kind::kRefused, -1, -1,
                        std::string("cannot be created: ") + std::strerror(errno)};
            ::fchmod(fd, 0666);  // the umask must not shut other users out
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return {Opened::Kind::kRefused, -1, -1, "is " + TypeWords(st.st_mode) + ", not used"};
        }
        return {Opened::Kind::kOpen, fd, -1, {}};
    }
    return {Opened::Kind::kRefused, -1, -1, "keeps changing while it is opened"};
}

}  // namespace

std::string InstanceLockPath(const std::string& folder, const std::string& name, int index) {
    return folder + "/" + name + (index == 0 ? std::string() : "." + std::to_string(index)) +
           ".lock";
}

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
    note_ = {};
    std::string passedOver;  // the other users' files passed over, for the note
    for (int index = 0; index < kInstanceLockFiles; ++index) {
        const std::string path = InstanceLockPath(folder, name, index);
        const Opened opened = OpenLockFile(path);
        if (opened.kind == Opened::Kind::kOpen) {
            const InstanceLockResult r = AcquireOn(opened.fd, folder, name, index, waitMs);
            if (ContinuesAsFirst(r)) {
                heldPath_ = path;
                if (!passedOver.empty())
                    note_ = {
                        path, 0, {}, passedOver + "; the lock file " + path + " is used instead"};
            }
            return r;
        }
        if (opened.kind == Opened::Kind::kRefused) {
            note_ = {path, 0, {}, "the lock file " + path + " " + opened.reason};
            return InstanceLockResult::kFailed;
        }
        // Another user's file: held, it is that user's copy; unreadable, whether it is held
        // cannot be told; readable and not held, it stops nobody.
        const int look = OpenToLook(path);
        if (look < 0) {
            note_ = {path, 0, UserName(opened.owner),
                     "the lock file " + path + " belongs to user " + UserName(opened.owner) +
                         ", who alone may open it; whether a copy runs cannot be told"};
            return InstanceLockResult::kAccessDenied;
        }
        const Holder h = InstanceHolder(look);
        ::close(look);
        if (h.kind == Holder::Kind::kSameUser || h.kind == Holder::Kind::kOtherUser) {
            note_ = HeldNote(path, h, "");
            return InstanceLockResult::kAccessDenied;
        }
        if (!passedOver.empty()) passedOver += "; ";
        passedOver += "the lock file " + path + " belongs to user " + UserName(opened.owner) +
                      " and is held by no process";
    }
    note_ = {InstanceLockPath(folder, name, 0),
             0,
             {},
             passedOver + "; no other lock file is left to use"};
    return InstanceLockResult::kFailed;
}

InstanceLockResult InstanceLock::AcquireOn(int fd, const std::string& folder,
                                           const std::string& name, int index, int waitMs) {
    const std::string path = InstanceLockPath(folder, name, index);
    auto fail = [fd](InstanceLockResult r) {
        ::close(fd);  // drops every record lock of this process on the file
        return r;
    };
    // A copy holding another of the lock files (one that began while a file was passed over).
    auto elsewhere = [&](std::string& heldPath) {
        return OtherFilesHolder(folder, name, index, heldPath);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Another user's copy is refused at once, as its mutex would refuse to open.
        if (const Holder h = InstanceHolder(fd); h.kind == Holder::Kind::kOtherUser) {
            note_ = HeldNote(path, h, "");
            return fail(InstanceLockResult::kAccessDenied);
        }
        std::string otherPath;
        if (const Holder h = elsewhere(otherPath); h.kind != Holder::Kind::kNone) {
            note_ = HeldNote(otherPath, h, "");
            return fail(h.kind == Holder::Kind::kSameUser ? InstanceLockResult::kAnotherInstance
                                                          : InstanceLockResult::kAccessDenied);
        }
        if (TryLock(fd, kInitialisingByte)) {
            if (TryLock(fd, kInstanceByte)) break;
            const Holder holder = InstanceHolder(fd);
            if (holder.kind == Holder::Kind::kSameUser) {
                note_ = HeldNote(path, holder, "");
                return fail(InstanceLockResult::kAnotherInstance);
            }
            if (holder.kind == Holder::Kind::kOtherUser) {
                note_ = HeldNote(path, holder, "");
                return fail(InstanceLockResult::kAccessDenied);
            }
            Unlock(fd, kInitialisingByte);  // the holder ended meanwhile: try again
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) {
            note_ = {path,
                     0,
                     {},
                     "the lock file " + path + " cannot be locked: " + std::strerror(errno)};
            return fail(InstanceLockResult::kFailed);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            note_ = HeldNote(path, InstanceHolder(fd), ", still starting when the wait ended");
            return fail(InstanceLockResult::kTimedOut);
        }
        PauseFor(std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(kPollInterval, deadline - now)));
    }

    char state = 0;
    const bool abandoned = ::pread(fd, &state, 1, kStateByte) == 1 && state == '1';
    if (::pwrite(fd, "1", 1, kStateByte) != 1) {
        note_ = {
            path, 0, {}, "the lock file " + path + " cannot be written: " + std::strerror(errno)};
        return fail(InstanceLockResult::kFailed);
    }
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
    heldPath_.clear();
}

bool InstanceRunning(const std::string& folder, const std::string& name) {
    std::string heldPath;
    return OtherFilesHolder(folder, name, -1, heldPath).kind != Holder::Kind::kNone;
}

}  // namespace platform
