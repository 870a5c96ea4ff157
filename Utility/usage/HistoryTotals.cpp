#include "usage/HistoryTotals.h"

#include <algorithm>
#include <cmath>

#include "usage/CUsageAccount.h"
#include "usage/HistoryCells.h"
#include "usage/PeriodList.h"

namespace {
std::string Bytes(std::int64_t n) {
    return HistoryBytesText(n);
}
}  // namespace

bool ReadMonthFigures(CUsageAccount& account, const std::string& periodRange, MonthFigures& out) {
    out = MonthFigures();
    if (periodRange.empty()) return false;
    PeriodTotals t;
    if (account.HistoryDb.GetPeriodTotals(PeriodStartText(periodRange), PeriodEndText(periodRange),
                                          t) != HistoryResult::Ok)
        return false;
    std::int64_t freeLeft = 0, capLeft = 0;
    const std::int32_t charge = account.GetChargeForBytes(t.sent + t.received, freeLeft, capLeft);
    out.time = HistoryDurationText(t.duration.count());
    out.sent = Bytes(t.sent);
    out.received = Bytes(t.received);
    out.charge = HistoryChargeText(charge);
    out.freeLeft = Bytes(freeLeft);
    out.capLeft = Bytes(capLeft);
    return true;
}

bool ReadEntryFigures(CUsageAccount& account, const std::string& entry, EntryFigures& out) {
    out = EntryFigures();
    if (entry.empty()) return false;
    EntryTotals t;
    if (account.HistoryDb.GetEntryTotals(entry, t) != HistoryResult::Ok) return false;
    out.time = HistoryDurationText(t.duration.count());
    out.sent = Bytes(t.sent);
    out.received = Bytes(t.received);
    return true;
}

std::vector<PeriodUse> ReadPeriodUse(CUsageAccount& account) {
    std::vector<std::string> periods;
    // With no history there are no periods to chart; the window says so from the empty list.
    (void)account.GetHistoryPeriods(periods, account.ChargeDay);
    // The periods the history keeps; a file edited by hand may span centuries, which no chart
    // could show and whose sums would take long to read.
    if (periods.size() > kKeptPeriods) periods.resize(kKeptPeriods);
    std::vector<PeriodUse> out;
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        PeriodUse u;
        u.range = *it;
        PeriodTotals t;
        if (account.HistoryDb.GetPeriodTotals(PeriodStartText(*it), PeriodEndText(*it), t) ==
            HistoryResult::Ok) {
            u.sent = t.sent;
            u.received = t.received;
        }
        std::int64_t freeLeft = 0, capLeft = 0;
        u.charge = account.GetChargeForBytes(u.sent + u.received, freeLeft, capLeft);
        out.push_back(u);
    }
    return out;
}

// Takes the smallest round step that needs no more than maxTicks steps. For 730 and 5 ticks raw is
// 146 and power 100; 100 is too small, so step is 200 and top 800.
ChartAxis NiceChartAxis(double maxValue, int maxTicks) {
    // Written as a negation so that NaN also gets the default axis from 0 to 1.
    if (!(maxValue > 0) || !std::isfinite(maxValue)) return {};
    maxTicks = std::max(maxTicks, 1);
    const double raw = maxValue / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= raw) break;
    }
    return {std::ceil(maxValue / step) * step, step};
}

ByteUnit ChartByteUnit(std::int64_t maxBytes) {
    static const ByteUnit kUnits[] = {{1.0, "Bytes"},
                                      {1024.0, "KB"},
                                      {1024.0 * 1024, "MB"},
                                      {1024.0 * 1024 * 1024, "GB"},
                                      {1024.0 * 1024 * 1024 * 1024, "TB"}};
    ByteUnit u = kUnits[0];
    // The units ascend, so the last match wins. A unit starts at ten times its divisor: 10239
    // stays in Bytes, 10240 becomes KB.
    for (const ByteUnit& k : kUnits)
        if (static_cast<double>(maxBytes) >= 10 * k.divisor) u = k;
    return u;
}
