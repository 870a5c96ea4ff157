#pragma once
// One operation's turn at the entries across processes (EntryLock.h), for an entry store: on
// taking the lock, the store catches up with the files (EntryStore::CatchUp), so that what it
// changes is what the process before it left. Nested turns of the same process just go on.
#include "dialup/EntryLock.h"
#include "dialup/EntryStore.h"

class EntryTurn {
public:
    explicit EntryTurn(EntryStore& store) : lock_(store.Book().Lock()) {
        if (lock_.Result().IsSuccess() && lock_.Outermost()) store.CatchUp();
    }
    EntryTurn(const EntryTurn&) = delete;
    EntryTurn& operator=(const EntryTurn&) = delete;

    // Success, EntriesInUse or EntryLockUnusable (EntryLock::Enter).
    const DialupResult& Result() const { return lock_.Result(); }
    bool Taken() const { return lock_.Result().IsSuccess(); }

private:
    EntryLockTurn lock_;
};
