#include "usage/CDbHistoryAllRecordset.h"

#include <limits>

#include "usage/HistoryFigures.h"

using platform::COleDateTime;

COleDateTime ReadDateColumn(const CHistoryStatement& st, int column) {
    switch (st.ColumnType(column)) {
        case SQLITE_NULL:
            return COleDateTime();
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            return COleDateTime(st.ColumnDouble(column));
        default: {
            // Text or bytes where a date belongs: there is a value, but it is no number.
            COleDateTime bad;
            bad.m_dt = std::numeric_limits<double>::quiet_NaN();
            bad.SetStatus(COleDateTime::invalid);
            return bad;
        }
    }
}

std::optional<std::string> ReadTextColumn(const CHistoryStatement& st, int column) {
    if (st.ColumnType(column) == SQLITE_NULL) return std::nullopt;
    return st.ColumnText(column);
}

CDbHistoryAllRecordset::CDbHistoryAllRecordset(sqlite3* db)
    : db_(db),
      select_(db,
              "SELECT rowid, ENTRY, TIME_START, TIME_END, TIME_DURATION, DATA_SEND, DATA_RECV, "
              "LEFT_FREE, LEFT_LIMIT, CHARGE FROM RAS_HISTORY WHERE rowid > ?1 ORDER BY rowid "
              "LIMIT ?2") {
    open_ = select_.PrepareResult().IsOk();
    if (!open_) {
        error_ = select_.PrepareResult();
        return;
    }
    select_.BindInt64(1, 0);
    select_.BindInt64(2, kChunkRows);
    Load();
}

void CDbHistoryAllRecordset::Load() {
    EngineCode rc = select_.Step();
    if (rc.IsDone() && inChunk_ == kChunkRows) {
        // The walk goes on in a new read from the row after the last: between the reads no
        // lock is held, so a writer of the file never waits for a long walk.
        select_.Reset();
        select_.BindInt64(1, rowid_);
        inChunk_ = 0;
        rc = select_.Step();
    }
    eof_ = !rc.IsRow();
    if (!rc.IsRow() && !rc.IsDone()) error_ = rc;
    if (eof_) {
        select_.Reset();
        return;
    }
    ++inChunk_;
    rowid_ = select_.ColumnInt64(0);
    record_.ENTRY = ReadTextColumn(select_, 1);
    record_.TIME_START = ReadDateColumn(select_, 2);
    record_.TIME_END = ReadDateColumn(select_, 3);
    record_.TIME_DURATION = ReadDateColumn(select_, 4);
    // Figures that no sum counts read as no value, here too.
    // Beyond the date range (1e20 days) the span reads as invalid: no value as well.
    if (record_.TIME_DURATION.GetStatus() != COleDateTime::null &&
        (record_.TIME_DURATION.GetStatus() != COleDateTime::valid ||
         !IsCountedDuration(record_.TIME_DURATION.m_dt)))
        record_.TIME_DURATION.SetStatus(COleDateTime::null);
    record_.DATA_SEND = CountedFigure(ReadTextColumn(select_, 5));
    record_.DATA_RECV = CountedFigure(ReadTextColumn(select_, 6));
    record_.LEFT_FREE = CountedFigure(ReadTextColumn(select_, 7));
    record_.LEFT_LIMIT = CountedFigure(ReadTextColumn(select_, 8));
    record_.CHARGE = CountedFigure(ReadTextColumn(select_, 9));
}

void CDbHistoryAllRecordset::MoveNext() {
    if (!eof_) Load();
}

EngineCode CDbHistoryAllRecordset::Delete() {
    if (eof_) return EngineCode(SQLITE_MISUSE);
    CHistoryStatement del(db_, "DELETE FROM RAS_HISTORY WHERE rowid = ?1");
    del.BindInt64(1, rowid_);
    return del.Step();
}
