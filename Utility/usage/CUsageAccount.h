#pragma once
// Usage accounting of the dial-up manager: the charge settings and the plan derived from them,
// the running figures of the current billing period, the history database, and the recording of
// each finished connection. It follows the running connection through the snapshots the
// connection monitor publishes (FollowConnection). All of it runs on the user-interface thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/UtilityConfig.h"
#include "platform/base/AutomationDate.h"
#include "usage/CHistoryDb.h"
#include "usage/ConnectionSnapshot.h"
#include "usage/ChargeModel.h"

// Periods kept in the history, counted back from the period of the latest connection.
inline constexpr std::size_t kKeptPeriods = 15;

class CUsageAccount : public ChargeSettings, public PlanFigures {
public:
    // The running connection as its last snapshot gives it: what the charge of the period so
    // far counts, the journal keeps and RecordConnection records.
    void FollowConnection(const ConnectionSnapshot& connection) { connection_ = connection; }
    const ConnectionSnapshot& Connection() const { return connection_; }

    // The end of the running connection, known once and recorded once: there from the moment
    // an end is known until the connection is recorded, none before and after. A new dial has
    // none (ForgetConnectionEnd); the user's hang-up ends it now (SetConnectionEnd); a line that
    // drops by itself ends when the monitor saw it, unless an end is known already
    // (ConnectionEndSeen).
    void ForgetConnectionEnd() { connectionEnd_.reset(); }
    void SetConnectionEnd(std::optional<platform::LocalTime> end) { connectionEnd_ = end; }
    void ConnectionEndSeen(std::optional<platform::LocalTime> end) {
        if (!connectionEnd_) connectionEnd_ = end;
    }
    const std::optional<platform::LocalTime>& ConnectionEnd() const { return connectionEnd_; }
    // The running connection was made while roaming: its record is marked (once; the next
    // connection starts unmarked).
    bool ConnectionRoaming = false;

    // The charge model (see ChargeModel.h). Run after the settings change, before a reload.
    void RecomputePlan();
    std::int32_t ComputeCharge(std::int64_t periodBytes, std::int64_t freeLeft,
                               std::int64_t capLeft) const;
    std::int32_t GetChargeForBytes(std::int64_t periodBytes, std::int64_t& freeLeft,
                                   std::int64_t& capLeft) const;

    // Billing periods (see PeriodList.h).
    static void BuildPeriodList(std::vector<std::string>& list, int chargeDay,
                                std::optional<platform::LocalTime> from,
                                std::optional<platform::LocalTime> to,
                                std::optional<platform::LocalTime>* periodEnd = nullptr);
    // The periods from the earliest to the latest TIME_END, newest first. NoRow when the history
    // has no row with an end time (or is not open).
    [[nodiscard]] HistoryResult GetHistoryPeriods(std::vector<std::string>& list, int chargeDay);

    // Reloads the running figures of the period holding now. With ChargeDay 0 ("do not reset")
    // they cover the whole history.
    void ReloadPeriodTotals();
    void ReloadPeriodTotals(platform::LocalTime now);
    bool IsPeriodOver() const;
    bool IsPeriodOver(platform::LocalTime now) const;
    // The charge of the period so far, with the running connection when includeRunning is set;
    // connectionBytes: the running connection's bytes.
    std::int32_t GetCurrentCharge(std::int64_t& connectionBytes, std::int64_t& freeLeft,
                                  std::int64_t& capLeft, bool includeRunning) const;
    // Records the running connection as it ended (once: its end becomes none), then keeps the
    // history to kKeptPeriods periods. stampNow: the connection ends now. Returns the result of
    // the insert, HistoryResult::NoRow when there was nothing to record.
    [[nodiscard]] HistoryResult RecordConnection(bool stampNow);
    [[nodiscard]] HistoryResult RecordConnection(bool stampNow, platform::LocalTime now);

    // The journal of the running connection (usage/RunningConnection.h). RunningLink is the link
    // it is kept for (0: none); recording the connection removes its row in the same step.
    std::int64_t RunningLink = 0;
    // The start of a row taken up again (its pppd adopted after a crash), 0 for none: the
    // connection goes on from it, so its row and its record keep the start the row had. The
    // journal's stored value (an automation date), kept as the row has it.
    double RunningStart = 0;
    void ContinueRunning(const RunningConnection& row) {
        RunningLink = row.link;
        RunningStart = row.start;
    }
    // Writes the running connection's row (its link, entry and figures) as of now.
    [[nodiscard]] HistoryResult RefreshRunning(platform::LocalTime now);
    // Records the rows an earlier run left behind, each once with the figures of its last
    // refresh, except those keep holds on to (a link that is still up, adopted again). A row
    // that cannot be true is dropped. Every row settled or dropped is said in said. The caller
    // reloads the period totals afterwards.
    [[nodiscard]] HistoryResult SettleRunning(
        platform::LocalTime now, const std::function<bool(const RunningConnection&)>& keep,
        std::vector<std::string>& said);
    // A reading of the card's signal (level 0-9, registration as 27.007's <stat>) for the
    // timeline: kept when due (SignalTimeline.h); the first one of a run prunes the timeline.
    // NoRow when it was not due.
    [[nodiscard]] HistoryResult RecordSignal(int level, int registration, platform::LocalTime now);
    // True when the charge notice is due now; it is given once a period (NoticeBytesLeft is 0
    // afterwards, before the caller shows it).
    bool CheckChargeNotice(std::int64_t connectionBytes);

    // When the period figures were last reloaded, and the last second of their period (none
    // before the first reload, or with ChargeDay 0).
    std::optional<platform::LocalTime> ReloadTime;
    std::optional<platform::LocalTime> PeriodEnd;
    std::int64_t PeriodBytes = 0;
    std::int64_t FreeBytesLeft = 0;
    std::int64_t CapBytesLeft = 0;
    std::int64_t NoticeBytesLeft = 0;

    CHistoryDb HistoryDb;

private:
    // Removes the periods beyond the kept ones; the last day removed ("YYYY/MM/DD"), if any.
    std::optional<std::string> PruneHistory();
    // The duration of a connection going on from RunningStart, else as measured; now as the
    // journal stores it.
    std::uint64_t ContinuedMilliseconds(std::uint64_t measured, double nowStored) const;
    // Records a connection that ended at end, as the history stores it: the start is the end
    // less the whole seconds, in the stored dates' own arithmetic, as the file has always had.
    [[nodiscard]] HistoryResult RecordFigures(const std::string& entry, const platform::COleDateTime& end,
                               std::uint64_t milliseconds, std::int64_t sent,
                               std::int64_t received, std::int64_t link);

    ConnectionSnapshot connection_;
    std::optional<platform::LocalTime> connectionEnd_;
    std::optional<platform::LocalTime> lastSignal_;  // the reading kept last
};
