#pragma once
// What the connection monitor posts to its window, as the message's wParam.
#include <cstdint>

enum class ConnectionEvent : std::uintptr_t {
    Up = 0,          // a connection over the card's modem came up
    Down = 1,        // it ended
    HangUpDone = 2,  // an asked hang-up finished
};
