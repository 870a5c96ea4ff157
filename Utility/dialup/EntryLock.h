#pragma once
// The entries' turn across processes. Every process that changes the entry store or the
// phonebook (the command line, the utility's sheets, its start-up) does so holding the lock
// file beside the phonebook, so that each reads what the one before wrote and none saves over
// another's change. A process takes the turn once; calls made while it holds it nest.
#include <chrono>
#include <string>

#include "dialup/DialupResults.h"
#include "platform/files/FileLock.h"

// How long an entry operation waits for another process's turn before it says "in use".
inline constexpr std::chrono::milliseconds kEntryTurnWait{20000};

class EntryLock {
public:
    // The lock file of a phonebook: "<phonebook>.lock"; empty for none.
    static std::string PathFor(const std::string& phonebook);

    void SetPath(std::string path);
    const std::string& Path() const { return path_; }

    // Success when this process holds the turn: outermost tells whether this call took it (the
    // data may have changed since this process last read it). EntriesInUse when another process
    // kept it for the whole wait, or when a call comes in while this process still waits for it
    // (a window's timer during the wait); EntryLockUnusable when the lock file is refused. A user
    // who cannot create the lock file can change nothing it guards: the turn is theirs unlocked.
    [[nodiscard]] DialupResult Enter(bool& outermost,
                                     std::chrono::milliseconds wait = kEntryTurnWait);
    // Ends one Enter that succeeded; the last one gives the lock up.
    void Leave();
    bool Held() const { return depth_ > 0; }

private:
    std::string path_;
    platform::LockFile file_;
    int depth_ = 0;
    bool waiting_ = false;
};

// One Enter and its Leave.
class EntryLockTurn {
public:
    explicit EntryLockTurn(EntryLock& lock) : lock_(lock) { result_ = lock_.Enter(outermost_); }
    ~EntryLockTurn() {
        if (result_.IsSuccess()) lock_.Leave();
    }
    EntryLockTurn(const EntryLockTurn&) = delete;
    EntryLockTurn& operator=(const EntryLockTurn&) = delete;

    const DialupResult& Result() const { return result_; }
    bool Outermost() const { return outermost_; }

private:
    EntryLock& lock_;
    bool outermost_ = false;
    DialupResult result_;
};
