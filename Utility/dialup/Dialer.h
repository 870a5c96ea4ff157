#pragma once
// Dials the entries of the store and hangs up: the part of the dial-up side that the
// user-interface thread (or the command line) drives. A dial goes on in the dialing layer after
// Dial returns; the connection monitor sees it come up.
#include <functional>
#include <string>

#include "platform/ppp/Ras.h"

class EntryStore;
class HeldConnection;

class Dialer {
public:
    // How the dial goes, from the dialing layer's thread with its lock held: it must not block
    // (a queued call, a queue) and must not call the layer.
    using Progress = std::function<void(const platform::DialEvent&)>;

    Dialer(const EntryStore& store, HeldConnection& held) : store_(store), held_(held) {}

    // Dials the phonebook entry with its stored dial parameters; when a record of the store has
    // exactly this name, its user name and password are used instead. The held connection
    // starts afresh. Success: the dial goes on and tells `progress` until it is connected or
    // has failed (never after a hang-up has returned); else the phonebook's or the layer's
    // error, with any handle it gave let go.
    [[nodiscard]] platform::RasResult Dial(const std::string& entryName, Progress progress);
    // Hangs up the held connection, if any; wait: until the layer has let it go
    // (LinkRelease.h). Either way the handle is no longer held after it.
    void HangUp(bool wait);
    // The held connection is up (its status says connected).
    bool IsConnected() const;
    platform::HRasConn Handle() const;

    // Why the held dial failed (the cause, then pppd's last messages), for a dial that ended
    // with an error and was not hung up yet; empty otherwise.
    std::string FailureDetail() const;
    // Why the last dial of this process could not start pppd at all; empty when it could.
    static std::string StartFailureDetail();

private:
    const EntryStore& store_;
    HeldConnection& held_;
};
