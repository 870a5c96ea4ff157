#include "usage/HistorySchema.h"

namespace {

// The sums one row adds (sign "+") or takes away (sign "-"); row is NEW or OLD. Numbers read
// as the sums read them: a text counts its leading integer, no value counts 0, a duration that
// is no number counts 0.
std::string DaySums(const std::string& row, const std::string& sign) {
    auto n = [&](const char* column) {
        return sign + "coalesce(CAST(" + row + "." + column + " AS INTEGER), 0)";
    };
    const std::string duration = sign + "(CASE WHEN typeof(" + row +
                                 ".TIME_DURATION) IN ('real','integer') THEN " + row +
                                 ".TIME_DURATION ELSE 0.0 END)";
    // The day of the second a TIME_END rounds to, for the dates from 1899-12-30 to 9999-12-31.
    const std::string seconds = "round(" + row + ".TIME_END * 86400.0)";
    return "INSERT INTO RAS_HISTORY_DAYS(DAY, ROWS, DURATION, SENT, RECV, FREE, CAP, CHARGE) "
           "SELECT CAST(" +
           seconds + " AS INTEGER) / 86400, " + sign + "1, " + duration + ", " + n("DATA_SEND") +
           ", " + n("DATA_RECV") + ", " + n("LEFT_FREE") + ", " + n("LEFT_LIMIT") + ", " +
           n("CHARGE") + " WHERE typeof(" + row + ".TIME_END) IN ('real','integer') AND " + row +
           ".TIME_END >= 0 AND " + seconds +
           " <= 255611462399 "
           "ON CONFLICT(DAY) DO UPDATE SET ROWS = ROWS + excluded.ROWS, "
           "DURATION = DURATION + excluded.DURATION, SENT = SENT + excluded.SENT, "
           "RECV = RECV + excluded.RECV, FREE = FREE + excluded.FREE, CAP = CAP + excluded.CAP, "
           "CHARGE = CHARGE + excluded.CHARGE;"
           "INSERT INTO RAS_HISTORY_ENTRIES(ENTRY, ROWS, DURATION, SENT, RECV) SELECT " +
           row + ".ENTRY, " + sign + "1, " + duration + ", " + n("DATA_SEND") + ", " +
           n("DATA_RECV") + " WHERE " + row +
           ".ENTRY IS NOT NULL "
           "ON CONFLICT(ENTRY) DO UPDATE SET ROWS = ROWS + excluded.ROWS, "
           "DURATION = DURATION + excluded.DURATION, SENT = SENT + excluded.SENT, "
           "RECV = RECV + excluded.RECV;";
}

}  // namespace

std::string HistoryRemoveTriggerSql() {
    return "CREATE TRIGGER RAS_HISTORY_REMOVE AFTER DELETE ON RAS_HISTORY BEGIN " +
           DaySums("OLD", "-") + " END;";
}

std::string HistorySchemaSql() {
    return "CREATE TABLE HISTORY_GATE(SALT BLOB NOT NULL, ITERATIONS INTEGER NOT NULL, "
           "HASH BLOB NOT NULL);"
           "CREATE TABLE RAS_HISTORY(ENTRY TEXT, TIME_START REAL, TIME_END REAL, "
           "TIME_DURATION REAL, DATA_SEND TEXT, DATA_RECV TEXT, LEFT_FREE TEXT, LEFT_LIMIT TEXT, "
           "CHARGE TEXT);"
           // The earliest and latest end and the pruning of a period select by TIME_END.
           "CREATE INDEX RAS_HISTORY_TIME_END ON RAS_HISTORY(TIME_END);"
           "CREATE TABLE RAS_HISTORY_DAYS(DAY INTEGER PRIMARY KEY, ROWS INTEGER NOT NULL, "
           "DURATION REAL NOT NULL, SENT INTEGER NOT NULL, RECV INTEGER NOT NULL, "
           "FREE INTEGER NOT NULL, CAP INTEGER NOT NULL, CHARGE INTEGER NOT NULL);"
           "CREATE TABLE RAS_HISTORY_ENTRIES(ENTRY TEXT PRIMARY KEY, ROWS INTEGER NOT NULL, "
           "DURATION REAL NOT NULL, SENT INTEGER NOT NULL, RECV INTEGER NOT NULL);"
           "CREATE TRIGGER RAS_HISTORY_ADD AFTER INSERT ON RAS_HISTORY BEGIN " +
           DaySums("NEW", "") + " END;" + HistoryRemoveTriggerSql() +
           "CREATE TRIGGER RAS_HISTORY_CHANGE AFTER UPDATE ON RAS_HISTORY BEGIN " +
           DaySums("OLD", "-") + DaySums("NEW", "") + " END;";
}
