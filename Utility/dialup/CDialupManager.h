#pragma once
// The dial-up side, composed: the entry store with its phonebook, the dialer and the connection
// monitor, which share the connection the utility holds, and the accounting that follows that
// connection through the monitor's snapshots (the connection controller hands them on).
#include "dialup/ConnectionMonitor.h"
#include "dialup/Dialer.h"
#include "dialup/EntryStore.h"
#include "dialup/HeldConnection.h"
#include "usage/CUsageAccount.h"

class CDialupManager {
public:
    CDialupManager() = default;
    CDialupManager(const CDialupManager&) = delete;
    CDialupManager& operator=(const CDialupManager&) = delete;

    // The entry store's Initialize (the phonebook, the store file loaded); acceptOtherModems: the
    // monitor watches connections over any device. What went wrong with the store stays in it,
    // where StoreProblem reads it.
    void Initialize(const char* storePath, const char* phonebookPath, const char* modemName,
                    int acceptOtherModems);

    EntryStore& Store() { return store_; }
    Dialer& Dialing() { return dialer_; }
    ConnectionMonitor& Monitor() { return monitor_; }
    CUsageAccount& Usage() { return usage_; }

private:
    EntryStore store_;
    HeldConnection held_;
    Dialer dialer_{store_, held_};
    // Declared after what it reads, so it is destroyed (its thread stopped) first.
    ConnectionMonitor monitor_{held_};
    CUsageAccount usage_;
};
