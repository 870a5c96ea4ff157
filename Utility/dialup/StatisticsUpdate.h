#pragma once
// The step of UpdateStatistics that turns the 32-bit counters of a connection into the 64-bit
// totals of the dial-up manager.
#include <cstdint>

#include "platform/ppp/RasTypes.h"

struct StatisticsCounters {  // the counters as last seen
    std::uint32_t LastBytesSent = 0;
    std::uint32_t LastBytesReceived = 0;
    std::uint32_t LastDuration = 0;
};

struct StatisticsTotals {
    std::int64_t BytesSent = 0;
    std::int64_t BytesReceived = 0;
    std::uint64_t ConnectMilliseconds = 0;
};

// The increment from `last` to `current` of a counter that wraps at 2^32: the true difference
// (2^32 - last + current after a wrap; the system's rule, 0xFFFFFFFF - last + current, counted
// one short at every wrap).
std::uint64_t CounterIncrement(std::uint32_t last, std::uint32_t current);

// Adds the increments since `last` to `totals` and makes `now` the last counters. A duration of
// 0 (not known) leaves the time and LastDuration alone. A duration that went backwards means
// the link was made again (pppd's persist) and its counters started from zero: then the
// current values are the increments, not a wrap.
void AccumulateStatistics(const platform::RasStats& now, StatisticsCounters& last,
                          StatisticsTotals& totals);
