#include "dialup/StatisticsUpdate.h"

std::uint64_t CounterIncrement(std::uint32_t last, std::uint32_t current) {
    if (current >= last) return current - last;
    // With last 0xFFFFFFF0 and current 0x10 this is 16 + 16 = 32; the 64-bit 1 makes room for
    // 2^32.
    return (std::uint64_t{1} << 32) - last + current;
}

void AccumulateStatistics(const platform::RasStats& now, StatisticsCounters& last,
                          StatisticsTotals& totals) {
    const bool restarted =
        now.connectMilliseconds != 0 && now.connectMilliseconds < last.LastDuration;
    auto step = [&](std::uint32_t lastValue, std::uint32_t current) -> std::uint64_t {
        return restarted ? current : CounterIncrement(lastValue, current);
    };
    totals.BytesSent += static_cast<std::int64_t>(step(last.LastBytesSent, now.bytesSent));
    totals.BytesReceived +=
        static_cast<std::int64_t>(step(last.LastBytesReceived, now.bytesReceived));
    last.LastBytesSent = now.bytesSent;
    last.LastBytesReceived = now.bytesReceived;
    if (now.connectMilliseconds != 0) {
        totals.ConnectMilliseconds += step(last.LastDuration, now.connectMilliseconds);
        last.LastDuration = now.connectMilliseconds;
    }
}
