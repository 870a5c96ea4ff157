#pragma once
// The single-instance lock: one copy of the utility per machine, across all users.
//
// One lock file in the machine-wide lock folder carries two record locks: the instance lock,
// held for the life of the process (the kernel drops it when the process ends, also on a crash),
// and the initialising lock, held from start-up until the main window is ready. A second start
// waits for the initialising lock, so it finds the first copy only once that copy can answer.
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

// $ZR5KA_LOCK_DIR when set and not empty, else /run/lock.
std::string InstanceLockFolder();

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

private:
    int fd_ = -1;
    bool initialising_ = false;
};

}  // namespace platform
