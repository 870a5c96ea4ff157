#pragma once
// One prepared SQLite statement, finalized on destruction. Values are always bound, never
// spliced into the statement's text.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class CHistoryStatement {
public:
    CHistoryStatement(sqlite3* db, const char* sql);
    ~CHistoryStatement();
    CHistoryStatement(const CHistoryStatement&) = delete;
    CHistoryStatement& operator=(const CHistoryStatement&) = delete;

    // SQLITE_OK when prepared.
    int PrepareResult() const { return prepareRc_; }

    // Parameters count from 1.
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindDouble(int index, double value);
    void BindInt64(int index, std::int64_t value);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code; an error when the statement was not prepared.
    int Step();
    void Reset();

    // Columns count from 0.
    int ColumnType(int column) const;
    double ColumnDouble(int column) const;
    std::int64_t ColumnInt64(int column) const;
    std::string ColumnText(int column) const;  // also the bytes of a blob

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_ = SQLITE_MISUSE;
};
