#pragma once
// The table recordset: walks every row of RAS_HISTORY in the order they were appended and can
// delete the current row. It reads a few thousand rows at a time, each in a read of its own.
#include <sqlite3.h>

#include <cstdint>
#include <memory>

#include "usage/HistoryRecord.h"
#include "usage/HistoryStatement.h"

class CDbHistoryAllRecordset {
public:
    explicit CDbHistoryAllRecordset(sqlite3* db);

    // False when the statement could not be prepared or a step failed (see LastError).
    bool IsOpen() const { return open_; }
    bool IsEOF() const { return eof_; }
    const HistoryRecord& Current() const { return record_; }
    void MoveNext();
    // Deletes the current row; done when deleted.
    [[nodiscard]] EngineCode Delete();
    // The engine's error that ended the walk early, or Ok.
    [[nodiscard]] EngineCode LastError() const { return error_; }

private:
    void Load();

    static constexpr std::int64_t kChunkRows = 4096;

    sqlite3* db_;
    CHistoryStatement select_;
    std::int64_t inChunk_ = 0;
    bool open_ = false;
    bool eof_ = true;
    EngineCode error_{SQLITE_OK};
    std::int64_t rowid_ = 0;
    HistoryRecord record_;
};

// Column readers shared with the other queries.
platform::COleDateTime ReadDateColumn(const CHistoryStatement& st, int column);
std::optional<std::string> ReadTextColumn(const CHistoryStatement& st, int column);
