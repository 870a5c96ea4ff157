// The journal of running connections in the history file (RUNNING_CONNECTION): one row per link,
// replaced whole at each refresh, removed in the same transaction that records the connection,
// so a connection is in RAS_HISTORY or in the journal, never in both.
#include <sqlite3.h>

#include "usage/CHistoryDb.h"
#include "usage/HistoryStatement.h"
#include "usage/StepResult.h"

// LINK as primary key is what makes the INSERT OR REPLACE in WriteRunning find the earlier row of
// the same link.
const char* CHistoryDb::RunningTableSql() {
    return "CREATE TABLE IF NOT EXISTS RUNNING_CONNECTION(LINK INTEGER PRIMARY KEY, ENTRY TEXT, "
           "TIME_START REAL, TIME_REFRESH REAL, DURATION_MS INTEGER, DATA_SEND INTEGER, "
           "DATA_RECV INTEGER)";
}

HistoryResult CHistoryDb::WriteRunning(const RunningConnection& r) {
    if (!db_) return HistoryResult::NotOpen;
    if (readOnly_) return HistoryResult::ReadOnly;
    CHistoryStatement st(db_,
                         "INSERT OR REPLACE INTO RUNNING_CONNECTION(LINK, ENTRY, TIME_START, "
                         "TIME_REFRESH, DURATION_MS, DATA_SEND, DATA_RECV) "
                         "VALUES(?1,?2,?3,?4,?5,?6,?7)");
    st.BindInt64(1, r.link);
    st.BindText(2, r.entry);
    st.BindDouble(3, r.start);
    st.BindDouble(4, r.refresh);
    st.BindInt64(5, r.milliseconds);
    st.BindInt64(6, r.sent);
    st.BindInt64(7, r.received);
    return StepResult(st.Step());
}

HistoryResult CHistoryDb::ReadRunning(std::vector<RunningConnection>& rows) {
    rows.clear();
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_,
                         "SELECT LINK, ENTRY, TIME_START, TIME_REFRESH, DURATION_MS, DATA_SEND, "
                         "DATA_RECV FROM RUNNING_CONNECTION ORDER BY LINK");
    if (!st.PrepareResult().IsOk()) return HistoryResult::Ok;  // a file from before the journal
    EngineCode rc = st.Step();
    for (; rc.IsRow(); rc = st.Step()) {
        RunningConnection r;
        r.link = st.ColumnInt64(0);
        r.complete = st.ColumnType(1) == SQLITE_TEXT && st.ColumnType(2) == SQLITE_FLOAT &&
                     st.ColumnType(3) == SQLITE_FLOAT;
        for (int c = 4; c <= 6; ++c) r.complete = r.complete && st.ColumnType(c) == SQLITE_INTEGER;
        r.entry = st.ColumnText(1);
        r.start = st.ColumnDouble(2);
        r.refresh = st.ColumnDouble(3);
        r.milliseconds = st.ColumnInt64(4);
        r.sent = st.ColumnInt64(5);
        r.received = st.ColumnInt64(6);
        rows.push_back(r);
    }
    return StepResult(rc);
}

HistoryResult CHistoryDb::DeleteRunning(std::int64_t link) {
    if (!db_) return HistoryResult::NotOpen;
    if (readOnly_) return HistoryResult::ReadOnly;
    CHistoryStatement st(db_, "DELETE FROM RUNNING_CONNECTION WHERE LINK = ?1");
    st.BindInt64(1, link);
    return StepResult(st.Step());
}

HistoryResult CHistoryDb::InsertRecordEndingRunning(
    std::int64_t link, const std::string& entry, const platform::COleDateTime& start,
    const platform::COleDateTime& end, const platform::COleDateTimeSpan& duration,
    std::int64_t sent, std::int64_t received, std::int64_t freeLeft, std::int64_t capLeft,
    std::int32_t charge) {
    if (link == 0)
        return InsertRecord(entry, start, end, duration, sent, received, freeLeft, capLeft, charge);
    HistoryResult r = Exec("SAVEPOINT record_running");
    if (r != HistoryResult::Ok) return r;
    r = InsertRecord(entry, start, end, duration, sent, received, freeLeft, capLeft, charge);
    if (r == HistoryResult::Ok) r = DeleteRunning(link);
    if (r != HistoryResult::Ok) {
        // Undone as far as it went; the failure said is the first one.
        (void)Exec("ROLLBACK TO record_running");
        (void)Exec("RELEASE record_running");
        return r;
    }
    return Exec("RELEASE record_running");
}
