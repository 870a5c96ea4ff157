#include "usage/ForecastPageRules.h"

#include <cstdio>

#include "usage/HistoryCells.h"
#include "usage/PeriodList.h"

namespace {

constexpr const char* kNone = "---";
constexpr const char* kBetween = " 〜 ";

std::string ChargeText(std::int32_t yen) {
    return HistoryChargeText(yen);  // "---" without a plan
}

std::string PerDayText(const std::optional<std::int64_t>& budget, bool reached,
                       const char* reachedText) {
    if (!budget) return kNone;
    if (reached) return reachedText;
    return HistoryBytesText(*budget) + " / 日";
}

}  // namespace

std::string ShortBytesText(std::int64_t bytes) {
    if (bytes < 0) bytes = 0;
    static constexpr const char* kUnits[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    double v = static_cast<double>(bytes);
    int unit = 0;
    while (v >= 1000.0 && unit < 6) {
        v /= 1024.0;
        ++unit;
    }
    char buf[32];
    if (unit == 0)
        std::snprintf(buf, sizeof buf, "%lld %s", static_cast<long long>(bytes), kUnits[0]);
    else if (v < 100.0)
        std::snprintf(buf, sizeof buf, "%.1f %s", v, kUnits[unit]);
    else
        std::snprintf(buf, sizeof buf, "%.0f %s", v, kUnits[unit]);
    return buf;
}

ForecastPageTexts ForecastPageTextsOf(const ForecastReading& r) {
    ForecastPageTexts t;
    if (!r.period) {
        t.period = t.daysLeft = t.used = t.forecast = t.band = t.charge = t.chargeBand =
            t.noticeBudget = t.capBudget = t.noticeAt = kNone;
        t.note = "締日が「リセットしない」のため、期間の予測はありません。";
        return t;
    }
    const PeriodForecast& f = r.forecast;
    t.period = platform::FormatLocalTime(r.period->start, kPeriodDateFormat) + " - " +
               platform::FormatLocalTime(r.period->end, kPeriodDateFormat);
    t.daysLeft = std::to_string(f.daysLeft) + " 日";
    t.used = HistoryBytesText(f.usedBytes);
    t.forecast = HistoryBytesText(f.bytes);
    t.band = HistoryBytesText(f.lowBytes) + kBetween + HistoryBytesText(f.highBytes);
    t.charge = ChargeText(f.charge);
    t.chargeBand = f.charge < 0 ? std::string(kNone)
                                : ChargeText(f.lowCharge) + kBetween + ChargeText(f.highCharge);
    t.noticeBudget = PerDayText(f.noticeBudget, f.noticeReached, "通知金額に到達済み");
    t.capBudget = PerDayText(f.capBudget, f.capReached, "上限に到達済み");
    t.noticeAt = f.noticeAt ? platform::FormatLocalTime(*f.noticeAt, "%Y/%m/%d %H:%M") + " 頃"
                            : std::string(kNone);
    if (r.result != HistoryResult::Ok && r.result != HistoryResult::NoRow)
        t.note = "※ 通信履歴を読めないため、今回の接続分だけで予測しています。";
    else if (f.charge < 0)
        t.note = "※ 料金プランが未設定のため、料金は予測しません。";
    else
        t.note = "※ 予測は今のペースが続いた場合の概算です。";
    return t;
}

namespace {
std::string ShortTipLine(const ForecastReading& r) {
    return "予測 " + ShortBytesText(r.forecast.bytes);
}
}  // namespace

std::vector<std::string> ForecastTipLines(const ForecastReading& r) {
    if (!r.period) return {};
    std::string compact = ShortTipLine(r);
    std::erase(compact, ' ');
    return {ForecastTipLine(r), ShortTipLine(r), compact};
}

std::string ForecastTipLine(const ForecastReading& r) {
    if (!r.period) return {};
    const PeriodForecast& f = r.forecast;
    std::string line = ShortTipLine(r);
    const std::optional<std::int64_t>& budget = f.noticeBudget ? f.noticeBudget : f.capBudget;
    if (budget) line += " / 1日 " + ShortBytesText(*budget);
    return line;
}
