#pragma once
// The connection fields of the dial-up manager: written by the RAS side (dialing, statistics,
// the monitor), read by the main window and by the accounting. The RAS side guards them. They lie
// with the accounting, which the dial-up layer sits on.
#include <cstdint>
#include <string>

#include "platform/base/OleDate.h"

struct ConnectionFields {
    std::string ConnectionEntryName;
    std::int64_t BytesSent = 0;
    std::int64_t BytesReceived = 0;
    std::uint64_t ConnectMilliseconds = 0;  // the whole value; the system kept only 32 bits
    platform::COleDateTime ConnectionEnd;   // status null until a connection ends
};
