#pragma once
// One prepared SQLite statement, finalized on destruction. Values are always bound, never
// spliced into the statement's text.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "usage/EngineCode.h"

class CHistoryStatement {
public:
    CHistoryStatement(sqlite3* db, const char* sql);
    ~CHistoryStatement();
    CHistoryStatement(const CHistoryStatement&) = delete;
    CHistoryStatement& operator=(const CHistoryStatement&) = delete;

    // Ok when prepared.
    [[nodiscard]] EngineCode PrepareResult() const { return EngineCode(prepareRc_); }

    // Parameters count from 1.
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindDouble(int index, double value);
    void BindInt64(int index, std::int64_t value);
    void BindNull(int index);

    // A row, done, or an error; the preparing's error when the statement was not prepared.
    [[nodiscard]] EngineCode Step();
    void Reset();

    // Columns count from 0. The type is the engine's (SQLITE_NULL, SQLITE_TEXT, ...).
    int ColumnType(int column) const;
    double ColumnDouble(int column) const;
    std::int64_t ColumnInt64(int column) const;
    std::string ColumnText(int column) const;  // also the bytes of a blob

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_ = SQLITE_MISUSE;
};
