#pragma once
// An answer of the database engine: its result code as data. A row, the end of the rows and
// success are named; any other code is an error, kept whole (extended codes too) so that the
// history can tell a busy file from a damaged one when it maps it to a HistoryResult.
#include <sqlite3.h>

class [[nodiscard]] EngineCode {
public:
    constexpr explicit EngineCode(int code) : code_(code) {}

    constexpr bool IsOk() const { return code_ == SQLITE_OK; }
    constexpr bool IsRow() const { return code_ == SQLITE_ROW; }
    constexpr bool IsDone() const { return code_ == SQLITE_DONE; }
    // The engine's number (SQLITE_BUSY, SQLITE_CORRUPT, ...), extended codes included.
    constexpr int Code() const { return code_; }
    // The primary code, without an extended code's detail.
    constexpr int Primary() const { return code_ & 0xff; }

    friend constexpr bool operator==(EngineCode, EngineCode) = default;

private:
    int code_;
};
