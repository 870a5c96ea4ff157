#include "usage/CUsageAccount.h"

#include <algorithm>

#include "usage/PeriodList.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;
using platform::LocalTime;

namespace {

// Use beyond a threshold reads as 0 left, which the charge model takes as used up.
std::int64_t AtLeastZero(std::int64_t v) {
    return v < 0 ? 0 : v;
}

// a - b without wrapping; byte counts come from counters that can hold anything.
std::int64_t Minus(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // The sign of b tells which end was passed: INT64_MIN - 1 stays at INT64_MIN, and 0 -
    // INT64_MIN gives INT64_MAX.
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
    // Assigns the PlanFigures base alone, so the settings and the running figures keep their
    // values until the next reload.
    static_cast<PlanFigures&>(*this) = ComputePlanFigures(*this);
}

std::int32_t CUsageAccount::ComputeCharge(std::int64_t periodBytes, std::int64_t freeLeft,
                                          std::int64_t capLeft) const {
    return ComputeChargeFor(*this, *this, periodBytes, freeLeft, capLeft);
}

std::int32_t CUsageAccount::GetChargeForBytes(std::int64_t periodBytes, std::int64_t& freeLeft,
                                              std::int64_t& capLeft) const {
    // Both remainders start from the full thresholds, so periodBytes must be the total of the
    // period, not an increment. With FreeBytes 1000 and CapBytes 5000, 1500 bytes leave 0 and
    // 3500.
    freeLeft = AtLeastZero(Minus(FreeBytes, periodBytes));
    capLeft = AtLeastZero(Minus(CapBytes, periodBytes));
    return ComputeCharge(periodBytes, freeLeft, capLeft);
}

void CUsageAccount::BuildPeriodList(std::vector<std::string>& list, int chargeDay,
                                    std::optional<LocalTime> from, std::optional<LocalTime> to,
                                    std::optional<LocalTime>* periodEnd) {
    ::BuildPeriodList(list, chargeDay, from, to, periodEnd);
}

HistoryResult CUsageAccount::GetHistoryPeriods(std::vector<std::string>& list, int chargeDay) {
    list.clear();
    std::optional<LocalTime> first, last;
    if (HistoryDb.GetEndTimeRange(first, last) != HistoryResult::Ok || !first || !last)
        return HistoryResult::NoRow;
    BuildPeriodList(list, chargeDay, first, last);
    return HistoryResult::Ok;
}

void CUsageAccount::ReloadPeriodTotals() {
    ReloadPeriodTotals(platform::LocalNow());
}

void CUsageAccount::ReloadPeriodTotals(LocalTime now) {
    ReloadTime = now;
    LocalTime from = now, to = now;
    if (ChargeDay <= 0) {
        // "Do not reset": the running figures cover every recorded connection.
        std::optional<LocalTime> first, last;
        if (HistoryDb.GetEndTimeRange(first, last) == HistoryResult::Ok && first && last) {
            from = std::min(*first, now);
            to = std::max(*last, now);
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
    return IsPeriodOver(platform::LocalNow());
}

bool CUsageAccount::IsPeriodOver(LocalTime now) const {
    // An end never computed (no reload yet) is over too: the reload computes it.
    return ChargeDay > 0 && (!PeriodEnd || *PeriodEnd < now);
}

std::int32_t CUsageAccount::GetCurrentCharge(std::int64_t& connectionBytes, std::int64_t& freeLeft,
                                             std::int64_t& capLeft, bool includeRunning) const {
    connectionBytes = Plus(connection_.sent, connection_.received);
    const std::int64_t periodBytes =
        includeRunning ? Plus(PeriodBytes, connectionBytes) : PeriodBytes;
    return GetChargeForBytes(periodBytes, freeLeft, capLeft);
}

HistoryResult CUsageAccount::RecordConnection(bool stampNow) {
    return RecordConnection(stampNow, platform::LocalNow());
}

HistoryResult CUsageAccount::RecordConnection(bool stampNow, LocalTime now) {
    if (stampNow) connectionEnd_ = now;
    HistoryResult result = HistoryResult::NoRow;
    // An end outside the calendar cannot be stored: nothing is recorded.
    const COleDateTime end =
        connectionEnd_ ? COleDateTime::FromLocalTime(*connectionEnd_) : COleDateTime();
    if (end.IsValid()) {
        result = RecordFigures(connection_.entry, end,
                               ContinuedMilliseconds(connection_.milliseconds, end.m_dt),
                               connection_.sent, connection_.received, RunningLink);
        // The mark is the record's own note: a file where it cannot be written keeps the row.
        if (result == HistoryResult::Ok && ConnectionRoaming)
            (void)HistoryDb.MarkRoaming(end, connection_.entry);
        RunningLink = 0;
        RunningStart = 0;
    }
    connectionEnd_.reset();
    ConnectionRoaming = false;
    const std::optional<std::string> prunedUntil = PruneHistory();
    // A row older than every kept period (history-add of an old connection) went with them:
    // said, not passed off as recorded.
    const std::optional<LocalTime> endTime = end.ToLocalTime();
    if (result == HistoryResult::Ok && prunedUntil && endTime &&
        platform::FormatLocalTime(*endTime, "%Y/%m/%d") <= *prunedUntil)
        result = HistoryResult::OlderThanKeptPeriods;
    return result;
}

std::uint64_t CUsageAccount::ContinuedMilliseconds(std::uint64_t measured, double nowStored) const {
    if (RunningLink == 0 || RunningStart <= 0 || nowStored <= RunningStart) return measured;
    return static_cast<std::uint64_t>((nowStored - RunningStart) * 86400000.0 + 0.5);
}

HistoryResult CUsageAccount::RecordFigures(const std::string& entry, const COleDateTime& end,
                                          std::uint64_t milliseconds, std::int64_t sent,
                                          std::int64_t received, std::int64_t link) {
    // The whole 64-bit count: its low 32 bits alone turn a connection of more than
    // 2^31 ms (about 25 days) into a negative duration.
    const std::int64_t seconds =
        static_cast<std::int64_t>(std::min<std::uint64_t>(milliseconds / 1000, INT64_MAX));
    const COleDateTimeSpan duration(static_cast<double>(seconds) / 86400.0);
    const COleDateTime start = end - duration;
    const std::int64_t connectionBytes = Plus(sent, received);
    std::int64_t freeLeft = 0, capLeft = 0;
    const std::int32_t charge =
        GetChargeForBytes(Plus(PeriodBytes, connectionBytes), freeLeft, capLeft);
    PeriodBytes = Plus(PeriodBytes, connectionBytes);
    NoticeBytesLeft = AtLeastZero(Minus(NoticeBytesLeft, connectionBytes));
    FreeBytesLeft = freeLeft;
    CapBytesLeft = capLeft;
    return HistoryDb.InsertRecordEndingRunning(link, entry, start, end, duration, sent, received,
                                               freeLeft, capLeft, charge);
}

HistoryResult CUsageAccount::RefreshRunning(LocalTime now) {
    const std::int64_t link = connection_.link;
    if (link != RunningLink) RunningStart = 0;
    // The journal's values as it stores them, its start in the stored dates' arithmetic.
    const COleDateTime stamp = COleDateTime::FromLocalTime(now);
    const std::uint64_t milliseconds = ContinuedMilliseconds(connection_.milliseconds, stamp.m_dt);
    RunningConnection r;
    r.link = link;
    r.entry = connection_.entry;
    r.refresh = stamp.m_dt;
    r.start = (stamp - COleDateTimeSpan(static_cast<double>(milliseconds / 1000) / 86400.0)).m_dt;
    r.milliseconds = static_cast<std::int64_t>(std::min<std::uint64_t>(milliseconds, INT64_MAX));
    r.sent = connection_.sent;
    r.received = connection_.received;
    const HistoryResult result = HistoryDb.WriteRunning(r);
    if (result == HistoryResult::Ok) RunningLink = link;
    return result;
}

HistoryResult CUsageAccount::SettleRunning(
    LocalTime nowTime, const std::function<bool(const RunningConnection&)>& keep,
    std::vector<std::string>& said) {
    // The rows hold stored values: they are judged and recorded as stored values.
    const COleDateTime now = COleDateTime::FromLocalTime(nowTime);
    std::vector<RunningConnection> rows;
    HistoryResult result = HistoryDb.ReadRunning(rows);
    if (result != HistoryResult::Ok) return result;
    bool recorded = false;
    for (const RunningConnection& r : rows) {
        const RunningFault fault = CheckRunning(r, now.m_dt);
        if (fault == RunningFault::Torn) {
            said.push_back("a running connection left behind cannot be read (link " +
                           std::to_string(r.link) + "); it is dropped");
            result = HistoryDb.DeleteRunning(r.link);
            continue;
        }
        if (keep(r)) continue;
        if (fault == RunningFault::FromFuture)
            said.push_back("a running connection of \"" + r.entry +
                           "\" left behind was refreshed after now; it ends now");
        else
            said.push_back("a running connection of \"" + r.entry +
                           "\" left behind is recorded with its last figures");
        const COleDateTime end(SettledEnd(r, now.m_dt));
        result = RecordFigures(r.entry, end, static_cast<std::uint64_t>(r.milliseconds), r.sent,
                               r.received, r.link);
        if (result != HistoryResult::Ok) return result;
        recorded = true;
    }
    if (recorded) PruneHistory();  // as after any recorded connection
    return result;
}

HistoryResult CUsageAccount::RecordSignal(int level, int registration, LocalTime now) {
    if (!IsReadingDue(lastSignal_, now)) return HistoryResult::NoRow;
    // Housekeeping like the history's: what stays is pruned the next time.
    if (!lastSignal_) (void)HistoryDb.PruneSignalReadings(TimelinePruneBefore(now));
    lastSignal_ = now;
    return HistoryDb.WriteSignalReading({now, level, registration});
}

std::optional<std::string> CUsageAccount::PruneHistory() {
    // The timeline goes in the same step.
    (void)HistoryDb.PruneSignalReadings(TimelinePruneBefore(platform::LocalNow()));
    std::vector<std::string> list;
    if (GetHistoryPeriods(list, ChargeDay < 1 ? 32 : ChargeDay) != HistoryResult::Ok)
        return std::nullopt;
    if (list.size() <= kKeptPeriods) return std::nullopt;
    const std::string until = PeriodEndText(list[kKeptPeriods]);
    // Pruning is housekeeping: what stays is pruned on the next record.
    if (HistoryDb.DeletePeriod(PeriodStartText(list.back()), until) != HistoryResult::Ok)
        return std::nullopt;
    return until;
}

bool CUsageAccount::CheckChargeNotice(std::int64_t connectionBytes) {
    // connectionBytes is the connection's total so far, since nothing is subtracted from
    // NoticeBytesLeft here. With 1000 left, 999 gives false and 1000 gives true. A value of 0
    // means no notice is set or none is left to give.
    if (NoticeBytesLeft <= 0 || Minus(NoticeBytesLeft, connectionBytes) > 0) return false;
    NoticeBytesLeft = 0;
    return true;
}
