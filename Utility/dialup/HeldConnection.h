#pragma once
// The connection the utility dials, holds or has adopted, shared by the dialer (on the
// user-interface thread) and the connection monitor (on its own thread): the link's handle, the
// record of the connection the monitor found, and the connection's state and figures. One short
// lock guards every member; it is never held across a call of the dialing layer or a wait, so
// each operation here is one step under it and the two threads see each other's steps whole.
#include <mutex>
#include <string>

#include "dialup/StatisticsUpdate.h"
#include "platform/base/AutomationDate.h"
#include "platform/ppp/RasTypes.h"
#include "usage/ConnectionSnapshot.h"

class HeldConnection {
public:
    ConnectionSnapshot Snapshot() const;
    platform::HRasConn Handle() const;
    // The record of the connection the monitor found; its handle is the one the statistics read.
    platform::RasConn Monitored() const;
    bool IsUp() const;

    // A dial of `entry` starts: no handle yet, the figures from zero, no end.
    void BeginDial(const std::string& entry);
    void SetHandle(platform::HRasConn handle);
    void ReleaseHandle();
    // The monitor found `found` up: held unless a handle is (so a connection dialled elsewhere
    // is adopted), its figures from zero, its entry that of the record.
    void Adopt(const platform::RasConn& found, platform::LocalTime now);
    // The record the statistics read from now on.
    void SetMonitored(const platform::RasConn& record);
    // The monitor saw the connection end at `end`.
    void MarkEnded(platform::LocalTime end);
    // Adds the link's counters `now` to the figures; `at` is the moment they were read.
    void Count(const platform::RasStats& now, platform::LocalTime at);

private:
    mutable std::mutex mutex_;
    platform::HRasConn handle_ = 0;
    platform::RasConn monitored_;
    ConnectionSnapshot connection_;  // its link is handle_
    StatisticsCounters last_;
};
