#pragma once
// The journal of the running connection as the main window keeps it: refreshed while a
// connection of the utility's own is up, settled at the start and when the monitor adopts a
// connection, so a connection that was up when the utility crashed or was killed is recorded
// once with the figures of its last refresh (usage/RunningConnection.h). What it cannot do is
// said once on standard error; the connection goes on either way.
#include <chrono>

class CUsageAccount;

class RunningJournal {
public:
    explicit RunningJournal(CUsageAccount& usage) : usage_(usage) {}

    // Records the rows an earlier run left behind; a row whose pppd still runs waits for the
    // monitor to adopt that connection again.
    void SettleLeftBehind();
    // The connection followed by the accounting goes on: its row written (at once when the
    // monitor has just adopted it, else every refresh interval). Rows of other links are over
    // when one is adopted; the row of the same pppd, adopted again after a crash, goes on. A
    // connection of another program (not own, no row taken up) is not kept.
    void Keep(bool adopted, bool ownConnection);

private:
    CUsageAccount& usage_;
    std::chrono::steady_clock::time_point lastWrite_{};
    bool failSaid_ = false;
};
