// The signal and registration timeline (SIGNAL_TIMELINE): a table of the utility's own beside
// the history, one row a kept reading, indexed by its time.
#include <sqlite3.h>

#include "usage/CHistoryDb.h"
#include "usage/HistoryStatement.h"
#include "usage/StepResult.h"

namespace {

// A time as the columns compare it; one outside the calendar bounds nothing (the epoch).
double StoredBound(platform::LocalTime t) {
    return platform::IsInCalendarRange(t) ? platform::AutomationDateOf(t) : 0.0;
}

}  // namespace

const char* CHistoryDb::TimelineTableSql() {
    return "CREATE TABLE IF NOT EXISTS SIGNAL_TIMELINE(TIME REAL NOT NULL, LEVEL INTEGER NOT "
           "NULL, REGISTRATION INTEGER NOT NULL);"
           "CREATE INDEX IF NOT EXISTS SIGNAL_TIMELINE_TIME ON SIGNAL_TIMELINE(TIME);";
}

HistoryResult CHistoryDb::WriteSignalReading(const SignalReading& r) {
    if (!db_) return HistoryResult::NotOpen;
    if (readOnly_) return HistoryResult::ReadOnly;
    if (!platform::IsInCalendarRange(r.time)) return HistoryResult::BadText;
    CHistoryStatement st(db_,
                         "INSERT INTO SIGNAL_TIMELINE(TIME, LEVEL, REGISTRATION) VALUES(?1,?2,?3)");
    st.BindDouble(1, platform::AutomationDateOf(r.time));
    st.BindInt64(2, r.level);
    st.BindInt64(3, r.registration);
    return StepResult(st.Step());
}

HistoryResult CHistoryDb::ReadSignalReadings(platform::LocalTime since,
                                            std::vector<SignalReading>& out) {
    out.clear();
    if (!db_) return HistoryResult::NotOpen;
    // The newest kTimelineMaxRows since the time, put back in time order.
    CHistoryStatement st(db_,
                         "SELECT TIME, LEVEL, REGISTRATION FROM (SELECT TIME, LEVEL, REGISTRATION "
                         "FROM SIGNAL_TIMELINE WHERE TIME >= ?1 AND typeof(TIME) = 'real' ORDER "
                         "BY TIME DESC LIMIT ?2) ORDER BY TIME");
    if (!st.PrepareResult().IsOk()) return HistoryResult::Ok;  // a file from before the timeline
    st.BindDouble(1, StoredBound(since));
    st.BindInt64(2, static_cast<std::int64_t>(kTimelineMaxRows));
    EngineCode rc = st.Step();
    for (; rc.IsRow(); rc = st.Step()) {
        const std::optional<platform::LocalTime> t = platform::LocalTimeOf(st.ColumnDouble(0));
        const long long level = st.ColumnInt64(1), registration = st.ColumnInt64(2);
        if (!t || !IsStoredReadingValid(level, registration)) continue;
        out.push_back({*t, static_cast<int>(level), static_cast<int>(registration)});
    }
    return StepResult(rc);
}

HistoryResult CHistoryDb::PruneSignalReadings(platform::LocalTime before) {
    if (!db_) return HistoryResult::NotOpen;
    if (readOnly_) return HistoryResult::ReadOnly;
    CHistoryStatement st(db_, "DELETE FROM SIGNAL_TIMELINE WHERE TIME < ?1 OR typeof(TIME) <> 'real'");
    if (!st.PrepareResult().IsOk()) return HistoryResult::Ok;
    st.BindDouble(1, StoredBound(before));
    return StepResult(st.Step());
}

HistoryResult CHistoryDb::ReadConnectionSpans(platform::LocalTime since,
                                             std::vector<ConnectionSpan>& out) {
    out.clear();
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_,
                         "SELECT TIME_START, TIME_END, ENTRY FROM (SELECT TIME_START, TIME_END, "
                         "ENTRY FROM RAS_HISTORY WHERE TIME_END >= ?1 AND typeof(TIME_END) = "
                         "'real' ORDER BY TIME_END DESC LIMIT 10000) ORDER BY TIME_END");
    st.BindDouble(1, StoredBound(since));
    EngineCode rc = st.Step();
    for (; rc.IsRow(); rc = st.Step()) {
        if (st.ColumnType(0) != SQLITE_FLOAT) continue;
        const auto start = platform::LocalTimeOf(st.ColumnDouble(0));
        const auto end = platform::LocalTimeOf(st.ColumnDouble(1));
        if (!start || !end) continue;
        out.push_back({*start, *end, st.ColumnText(2)});
    }
    return StepResult(rc);
}
