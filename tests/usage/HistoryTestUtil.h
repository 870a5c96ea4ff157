#pragma once
// Helpers for the history database tests: a database file in a fresh folder, raw SQL on a
// closed file (to plant what the utility itself never writes), and whole-file reads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "TempDir.h"
#include "platform/base/AutomationDate.h"
#include "platform/base/OleDate.h"
#include "usage/CHistoryDb.h"

inline constexpr const char* kTestPassword = "QWERTYU";

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs sql on the file with the plain SQLite API; fails the test when it does not run.
inline void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline platform::COleDateTime At(const char* text) {
    platform::COleDateTime d;
    EXPECT_TRUE(d.ParseDateTime(text)) << text;
    return d;
}

// The local time of a text, for the code that works with times (At gives the stored value).
inline platform::LocalTime TimeAt(const char* text) {
    const std::optional<platform::LocalTime> t = platform::ParseLocalTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(platform::LocalTime{});
}

// A time as the tests write it; "" for none.
inline std::string TimeText(const std::optional<platform::LocalTime>& t,
                            const char* format = "%Y/%m/%d %H:%M:%S") {
    return t ? platform::FormatLocalTime(*t, format) : std::string();
}

class HistoryFileTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.path() + "/ZR5KAUTL.mdb"; }

    // A row ending at end, 60 seconds long, with the given byte counts and a charge.
    HistoryResult AddRow(CHistoryDb& db, const char* end, std::int64_t sent = 100,
                         std::int64_t received = 200, std::int32_t charge = 10,
                         const std::string& entry = "mopera.net") {
        const platform::COleDateTimeSpan minute(0, 0, 1, 0);
        const platform::COleDateTime e = At(end);
        return db.InsertRecord(entry, e - minute, e, minute, sent, received, 1000, 2000, charge);
    }

    TempDir dir;
};
