#include "usage/CUsageAccount.h"

#include <algorithm>

#include "usage/PeriodList.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;

namespace {

std::int64_t AtLeastZero(std::int64_t v) {
    return v < 0 ? 0 : v;
}

// a - b without wrapping; byte counts come from counters that can hold anything.
std::int64_t Minus(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) return b > 0 ? INT64_MIN : INT64_MAX;
    return r;
}

std::int64_t Plus(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

}  // namespace

void CUsageAccount::RecomputePlan() {
    static_cast<PlanFigures&>(*this) = ComputePlanFigures(*this);
}

std::int32_t CUsageAccount::ComputeCharge(std::int64_t periodBytes, std::int64_t freeLeft,
                                          std::int64_t capLeft) const {
    return ComputeChargeFor(*this, *this, periodBytes, freeLeft, capLeft);
}

std::int32_t CUsageAccount::GetChargeForBytes(std::int64_t periodBytes, std::int64_t& freeLeft,
                                              std::int64_t& capLeft) const {
    freeLeft = AtLeastZero(Minus(FreeBytes, periodBytes));
    capLeft = AtLeastZero(Minus(CapBytes, periodBytes));
    return ComputeCharge(periodBytes, freeLeft, capLeft);
}

void CUsageAccount::BuildPeriodList(std::vector<std::string>& list, int chargeDay,
                                    const COleDateTime& from, const COleDateTime& to,
                                    COleDateTime* periodEnd) {
    ::BuildPeriodList(list, chargeDay, from, to, periodEnd);
}

std::int32_t CUsageAccount::GetHistoryPeriods(std::vector<std::string>& list, int chargeDay) {
    list.clear();
    COleDateTime first, last;
    if (HistoryDb.GetEndTimeRange(first, last) != kHistoryOk || !first.IsValid() || !last.IsValid())
        return kHistoryNoRow;
    BuildPeriodList(list, chargeDay, first, last);
    return kHistoryOk;
}

void CUsageAccount::ReloadPeriodTotals() {
    ReloadPeriodTotals(COleDateTime::GetCurrentTime());
}

void CUsageAccount::ReloadPeriodTotals(const COleDateTime& now) {
    ReloadTime = now;
    COleDateTime from = now, to = now;
    if (ChargeDay <= 0) {
        // "Do not reset": the running figures cover every recorded connection.
        COleDateTime first, last;
        if (HistoryDb.GetEndTimeRange(first, last) == kHistoryOk && first.IsValid() &&
            last.IsValid()) {
            from = std::min(first, now);
            to = std::max(last, now);
        }
    }
    std::vector<std::string> list;
    BuildPeriodList(list, ChargeDay, from, to, &PeriodEnd);
    PeriodTotals t;
    if (!list.empty())
        // Unreadable history: the period counts from zero, as on a fresh file.
        (void)HistoryDb.GetPeriodTotals(PeriodStartText(list[0]), PeriodEndText(list[0]), t);
    PeriodBytes = Plus(t.sent, t.received);
    FreeBytesLeft = AtLeastZero(Minus(FreeBytes, PeriodBytes));
    CapBytesLeft = AtLeastZero(Minus(CapBytes, PeriodBytes));
    NoticeBytesLeft = AtLeastZero(Minus(NoticeBytes, PeriodBytes));
}

bool CUsageAccount::IsPeriodOver() const {
    return IsPeriodOver(COleDateTime::GetCurrentTime());
}

bool CUsageAccount::IsPeriodOver(const COleDateTime& now) const {
    // An end never computed (no reload yet) is over too: the reload computes it.
    return ChargeDay > 0 && (!PeriodEnd.IsValid() || PeriodEnd < now);
}

std::int32_t CUsageAccount::GetCurrentCharge(std::int64_t& connectionBytes, std::int64_t& freeLeft,
                                             std::int64_t& capLeft, bool includeRunning) const {
    connectionBytes = Plus(connection_.BytesSent, connection_.BytesReceived);
    const std::int64_t periodBytes =
        includeRunning ? Plus(PeriodBytes, connectionBytes) : PeriodBytes;
    return GetChargeForBytes(periodBytes, freeLeft, capLeft);
}

std::int32_t CUsageAccount::RecordConnection(bool stampNow) {
    return RecordConnection(stampNow, COleDateTime::GetCurrentTime());
}

std::int32_t CUsageAccount::RecordConnection(bool stampNow, const COleDateTime& now) {
    if (stampNow) connection_.ConnectionEnd = now;
    std::int32_t result = kHistoryNoRow;
    const COleDateTime end = connection_.ConnectionEnd;
    if (end.IsValid()) {
        // The whole 64-bit count: its low 32 bits alone turn a connection of more than
        // 2^31 ms (about 25 days) into a negative duration.
        const std::int64_t seconds = static_cast<std::int64_t>(
            std::min<std::uint64_t>(connection_.ConnectMilliseconds / 1000, INT64_MAX));
        const COleDateTimeSpan duration(static_cast<double>(seconds) / 86400.0);
        const COleDateTime start = end - duration;
        std::int64_t connectionBytes = 0, freeLeft = 0, capLeft = 0;
        const std::int32_t charge = GetCurrentCharge(connectionBytes, freeLeft, capLeft, true);
        PeriodBytes = Plus(PeriodBytes, connectionBytes);
        NoticeBytesLeft = AtLeastZero(Minus(NoticeBytesLeft, connectionBytes));
        FreeBytesLeft = freeLeft;
        CapBytesLeft = capLeft;
        result = HistoryDb.InsertRecord(connection_.ConnectionEntryName, start, end, duration,
                                        connection_.BytesSent, connection_.BytesReceived, freeLeft,
                                        capLeft, charge);
    }
    connection_.ConnectionEnd = COleDateTime();
    PruneHistory();
    return result;
}

void CUsageAccount::PruneHistory() {
    std::vector<std::string> list;
    if (GetHistoryPeriods(list, ChargeDay < 1 ? 32 : ChargeDay) != kHistoryOk) return;
    if (list.size() > kKeptPeriods)
        // Pruning is housekeeping: what stays is pruned on the next record.
        (void)HistoryDb.DeletePeriod(PeriodStartText(list.back()),
                                     PeriodEndText(list[kKeptPeriods]));
}

bool CUsageAccount::CheckChargeNotice(std::int64_t connectionBytes) {
    if (NoticeBytesLeft <= 0 || Minus(NoticeBytesLeft, connectionBytes) > 0) return false;
    NoticeBytesLeft = 0;
    return true;
}
