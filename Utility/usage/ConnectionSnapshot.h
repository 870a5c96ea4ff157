#pragma once
// A connection as the connection monitor tells it: the one value through which its figures reach
// the accounting and the windows. It lies with the accounting, which the dial-up layer sits on.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/AutomationDate.h"

enum class ConnectionState : std::uint8_t {
    Idle,   // none up yet: nothing seen, or a dial of the utility's own not up yet
    Up,     // a connection over the card's modem is up, dialled here or by another program
    Ended,  // it has ended
};

struct ConnectionSnapshot {
    ConnectionState state = ConnectionState::Idle;
    std::int64_t link = 0;  // the handle of the link held (its pppd), 0 for none
    std::string entry;      // the entry of the current or last connection
    // When it came up, as its time on line says (the moment it was found until it is counted);
    // none before.
    std::optional<platform::LocalTime> start;
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::uint64_t milliseconds = 0;  // time on line, whole (the system kept only 32 bits)
    std::optional<platform::LocalTime> end;  // when the monitor saw it end; none before
};

// What the monitor publishes: each of its own steps, with the snapshot right after it. The
// values are those the command line prints.
enum class ConnectionEvent : std::uint8_t {
    Up = 0,          // a connection over the card's modem came up
    Down = 1,        // it ended
    HangUpDone = 2,  // an asked hang-up finished
};

struct ConnectionChange {
    ConnectionEvent event;
    ConnectionSnapshot snapshot;
};
