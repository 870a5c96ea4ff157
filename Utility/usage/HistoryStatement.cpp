#include "usage/HistoryStatement.h"

CHistoryStatement::CHistoryStatement(sqlite3* db, const char* sql) {
    // Without a database prepareRc_ keeps its initial SQLITE_MISUSE.
    if (db) prepareRc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (prepareRc_ == SQLITE_OK && !stmt_) prepareRc_ = SQLITE_MISUSE;  // an empty statement
}

CHistoryStatement::~CHistoryStatement() {
    sqlite3_finalize(stmt_);
}

void CHistoryStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void CHistoryStatement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void CHistoryStatement::BindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

void CHistoryStatement::BindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void CHistoryStatement::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

EngineCode CHistoryStatement::Step() {
    return EngineCode(stmt_ ? sqlite3_step(stmt_) : prepareRc_);
}

// Bound values survive a reset; a parameter not bound again keeps its last value.
void CHistoryStatement::Reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

int CHistoryStatement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

double CHistoryStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::int64_t CHistoryStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string CHistoryStatement::ColumnText(int column) const {
    // The length is asked after the pointer and used for the copy, so zero bytes inside the value
    // are kept. NULL gives an empty string.
    const void* p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
                      : std::string();
}
