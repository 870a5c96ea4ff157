// The marks of connections made while roaming (CONNECTION_MARKS): a table of the utility's own,
// so RAS_HISTORY keeps the columns other programs read. A row is found by its TIME_END and ENTRY
// as stored (the file's row numbers may change in a compaction); its mark is removed with it.
#include <sqlite3.h>

#include "usage/CHistoryDb.h"
#include "usage/HistoryStatement.h"
#include "usage/StepResult.h"

const char* CHistoryDb::MarksTableSql() {
    return "CREATE TABLE IF NOT EXISTS CONNECTION_MARKS(TIME_END REAL NOT NULL, ENTRY TEXT NOT "
           "NULL, ROAMING INTEGER NOT NULL, PRIMARY KEY(TIME_END, ENTRY));"
           "CREATE TRIGGER IF NOT EXISTS CONNECTION_MARKS_REMOVE AFTER DELETE ON RAS_HISTORY "
           "BEGIN DELETE FROM CONNECTION_MARKS WHERE TIME_END = OLD.TIME_END AND ENTRY = "
           "OLD.ENTRY; END;";
}

HistoryResult CHistoryDb::MarkRoaming(const platform::COleDateTime& end, const std::string& entry) {
    if (!db_) return HistoryResult::NotOpen;
    if (readOnly_) return HistoryResult::ReadOnly;
    if (!end.IsValid()) return HistoryResult::BadText;
    CHistoryStatement st(db_,
                         "INSERT OR REPLACE INTO CONNECTION_MARKS(TIME_END, ENTRY, ROAMING) "
                         "VALUES(?1, ?2, 1)");
    st.BindDouble(1, end.m_dt);
    st.BindText(2, entry);
    return StepResult(st.Step());
}

HistoryResult CHistoryDb::ReadRoamingMarks(std::vector<std::pair<double, std::string>>& marks) {
    marks.clear();
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_,
                         "SELECT TIME_END, ENTRY FROM CONNECTION_MARKS WHERE ROAMING = 1 AND "
                         "typeof(TIME_END) = 'real' AND typeof(ENTRY) = 'text' ORDER BY TIME_END");
    if (!st.PrepareResult().IsOk()) return HistoryResult::Ok;  // a file from before the marks
    EngineCode rc = st.Step();
    for (; rc.IsRow(); rc = st.Step()) marks.emplace_back(st.ColumnDouble(0), st.ColumnText(1));
    return StepResult(rc);
}
