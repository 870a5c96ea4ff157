#pragma once
// The single-instance lock: one copy of the utility per machine, across all users.
//
// One lock file in the machine-wide lock folder carries two record locks: the instance lock,
// held for the life of the process (the kernel drops it when the process ends, also on a crash),
// and the initialising lock, held from start-up until the main window is ready. A second start
// waits for the initialising lock, so it finds the first copy only once that copy can answer.
//
// The lock folder is writable by every user, so any of them may put a file under the lock's name
// first. A link or anything but a regular file is refused, never followed. Another user's
// regular file that we may read but not write, and that nobody holds, does not stop the start:
// the next of a few numbered lock files is used instead, and every start looks at all of them
// for a holder.
#include <string>

namespace platform {

enum class InstanceLockResult : int {
    kFirstInstance = 0,    // no other copy runs: continue
    kAbandoned = 1,        // the previous holder died while initialising: continue as the first
    kAnotherInstance = 2,  // the wait succeeded: a copy of this user runs and is ready
    kAccessDenied = 3,     // a copy of another user runs (or one whose user cannot be told)
    kTimedOut = 4,         // another copy was still initialising when the wait ended
    kFailed = 5,           // the lock folder or file cannot be used
};

// True for the two results after which start-up goes on as the first instance.
inline bool ContinuesAsFirst(InstanceLockResult r) {
    return r == InstanceLockResult::kFirstInstance || r == InstanceLockResult::kAbandoned;
}

inline constexpr const char* kInstanceLockName = "PELICAN_Utility";
inline constexpr int kInstanceLockWaitMs = 60000;
// The lock file itself and the numbered ones used when it belongs to another user.
inline constexpr int kInstanceLockFiles = 4;

// Why a start did not simply go on as the first copy, or which lock file was passed over: for
// the message and standard error. Empty text after a plain first start.
struct InstanceLockNote {
    std::string path;        // the lock file concerned
    long holderPid = 0;      // the process holding its lock; 0: none or not known
    std::string holderUser;  // that process's user (or the file's owner); empty: not known
    std::string text;        // the whole cause in words, naming the file, process and user
};

// $ZR5KA_LOCK_DIR when set and not empty, else /run/lock.
std::string InstanceLockFolder();

// The path of lock file number index (0: the lock's own name, then name.1.lock, ...).
std::string InstanceLockPath(const std::string& folder, const std::string& name, int index);

// True when a copy of the utility holds the instance lock, on this machine. Must not be called by
// the process that holds it (closing the descriptor this opens would drop its locks).
bool InstanceRunning(const std::string& folder, const std::string& name);

// One per process: record locks belong to the process, and closing any other descriptor of the
// lock file in this process would drop them.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes both locks, waiting at most waitMs for another copy's initialisation. After
    // kFirstInstance or kAbandoned both locks are held; after any other result none is.
    InstanceLockResult Acquire(const std::string& folder, const std::string& name, int waitMs);

    // The main window is ready: releases the initialising lock, keeps the instance lock.
    void InitialisationDone();

    // Releases everything (the process's end does the same).
    void Close();

    bool Held() const { return fd_ >= 0; }
    // What the last Acquire met: why it refused, or the lock files it passed over.
    const InstanceLockNote& Note() const { return note_; }
    // The lock file held (empty when none).
    const std::string& HeldPath() const { return heldPath_; }

private:
    // The wait and the two locks on the open lock file number index (closed on any refusal).
    InstanceLockResult AcquireOn(int fd, const std::string& folder, const std::string& name,
                                 int index, int waitMs);

    int fd_ = -1;
    InstanceLockNote note_;
    std::string heldPath_;
    bool initialising_ = false;
};

}  // namespace platform
