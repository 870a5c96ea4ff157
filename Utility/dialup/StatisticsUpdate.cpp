/*
 * Adds what a connection's 32-bit counters gained since the last reading to 64-bit totals. The
 * caller keeps both structs from one call to the next.
 */
#include "dialup/StatisticsUpdate.h"

std::uint64_t CounterIncrement(std::uint32_t last, std::uint32_t current) {
    if (current >= last) return current - last;
    // With last 0xFFFFFFF0 and current 0x10 this is 16 + 16 = 32; the 64-bit 1 makes room for
    // 2^32.
    return (std::uint64_t{1} << 32) - last + current;
}

void AccumulateStatistics(const platform::RasStats& now, StatisticsCounters& last,
                          StatisticsTotals& totals) {
    // Must be decided before LastDuration is overwritten below. If the duration falls from 60000
    // to 2000 while a byte counter goes from 5000 to 300, 300 bytes are added instead of nearly
    // 2^32.
    const bool restarted = now.dwConnectDuration != 0 && now.dwConnectDuration < last.LastDuration;
    auto step = [&](std::uint32_t lastValue, std::uint32_t current) -> std::uint64_t {
        return restarted ? current : CounterIncrement(lastValue, current);
    };
    totals.BytesSent += static_cast<std::int64_t>(step(last.LastBytesSent, now.dwBytesXmited));
    totals.BytesReceived += static_cast<std::int64_t>(step(last.LastBytesReceived, now.dwBytesRcved));
    last.LastBytesSent = now.dwBytesXmited;
    last.LastBytesReceived = now.dwBytesRcved;
    if (now.dwConnectDuration != 0) {
        totals.ConnectMilliseconds += step(last.LastDuration, now.dwConnectDuration);
        last.LastDuration = now.dwConnectDuration;
    }
}
