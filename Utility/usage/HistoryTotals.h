#pragma once
// The totals sheet's figures as texts, and the use per billing period for its chart.
#include <cstdint>
#include <string>
#include <vector>

class CUsageAccount;

// Values 1106-1111 of the month page.
struct MonthFigures {
    std::string time, sent, received, charge, freeLeft, capLeft;
};
// Values 1116-1118 of the entry page.
struct EntryFigures {
    std::string time, sent, received;
};

// The figures of one PeriodRange text under the plan in force now; false (nothing to show)
// when the text is empty or the totals could not be read.
[[nodiscard]] bool ReadMonthFigures(CUsageAccount& account, const std::string& periodRange,
                                    MonthFigures& out);
[[nodiscard]] bool ReadEntryFigures(CUsageAccount& account, const std::string& entry,
                                    EntryFigures& out);

// One billing period of the chart.
struct PeriodUse {
    std::string range;  // PeriodRange
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::int32_t charge = -1;  // under the plan in force now; -1 without a valid plan
};
// The newest kKeptPeriods periods of the history (all it keeps), oldest first.
std::vector<PeriodUse> ReadPeriodUse(CUsageAccount& account);

// An axis from 0 to top in steps of step (1, 2 or 5 times a power of ten), at least 1.
struct ChartAxis {
    double top = 1;
    double step = 1;
};
ChartAxis NiceChartAxis(double maxValue, int maxTicks = 5);
// The byte unit that keeps the largest value readable: divisor and name ("Bytes", "KB", ...).
struct ByteUnit {
    double divisor;
    const char* name;
};
ByteUnit ChartByteUnit(std::int64_t maxBytes);
