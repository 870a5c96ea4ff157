/*
 * Builds the SQL text that creates the history tables and keeps their sums in step with
 * RAS_HISTORY; nothing is executed here. DaySums writes the two upserts for one row, and the
 * triggers combine them: an insert adds NEW, a delete takes OLD away, an update does both. The
 * upgrade text rebuilds the same sums from the stored rows, so its filters and rounding must stay
 * equal to those in DaySums, or a later delete would take away something that was never added.
 */
#include "usage/HistorySchema.h"

#include "usage/HistoryFigures.h"

namespace {

// The sums one row adds (sign "+") or takes away (sign "-"); row is NEW or OLD. A figure or a
// duration that does not count (HistoryFigures.h) adds 0.
std::string DaySums(const std::string& row, const std::string& sign) {
    // For OLD and "-" this gives "-coalesce(..., 0)". Without the coalesce a NULL figure would
    // break the NOT NULL sum columns.
    auto n = [&](const char* column) {
        return sign + "coalesce(" + CountedFigureSql(row + "." + column) + ", 0)";
    };
    const std::string duration =
        sign + "coalesce(" + CountedDurationSql(row + ".TIME_DURATION") + ", 0.0)";
    // The day of the second a TIME_END rounds to, for the dates from 1899-12-30 to 9999-12-31.
    const std::string seconds = "round(" + row + ".TIME_END * 86400.0)";
    // Rounding comes before the integer division: 45000.999999 days round to second 3888086400,
    // which is day 45001. The limit 255611462399 is the last second of day 2958465. A day or entry
    // whose rows are all gone stays with ROWS 0, as nothing here deletes it.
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

// Shares DaySums with the other triggers, so a trigger created again from this text matches the
// first one. It has no IF NOT EXISTS and fails while the trigger still exists.
std::string HistoryRemoveTriggerSql() {
    return "CREATE TRIGGER RAS_HISTORY_REMOVE AFTER DELETE ON RAS_HISTORY BEGIN " +
           DaySums("OLD", "-") + " END;";
}

namespace {

std::string TriggersSql() {
    // The update trigger takes away the whole old row and then adds the new one, so a changed
    // TIME_END or ENTRY moves the row's share from one sum to another.
    return "CREATE TRIGGER RAS_HISTORY_ADD AFTER INSERT ON RAS_HISTORY BEGIN " +
           DaySums("NEW", "") + " END;" + HistoryRemoveTriggerSql() +
           "CREATE TRIGGER RAS_HISTORY_CHANGE AFTER UPDATE ON RAS_HISTORY BEGIN " +
           DaySums("OLD", "-") + DaySums("NEW", "") + " END;";
}

}  // namespace

// The old triggers go first because their names are used again, and the sums are emptied before
// the refill. The version is written last. The text opens no transaction of its own.
std::string HistoryUpgradeSql() {
    const std::string d = "coalesce(" + CountedDurationSql("TIME_DURATION") + ", 0.0)";
    auto n = [](const char* column) { return "coalesce(" + CountedFigureSql(column) + ", 0)"; };
    const std::string seconds = "round(TIME_END * 86400.0)";
    return "DROP TRIGGER RAS_HISTORY_ADD; DROP TRIGGER RAS_HISTORY_REMOVE; "
           "DROP TRIGGER RAS_HISTORY_CHANGE; DELETE FROM RAS_HISTORY_DAYS; "
           "DELETE FROM RAS_HISTORY_ENTRIES; "
           "INSERT INTO RAS_HISTORY_DAYS(DAY, ROWS, DURATION, SENT, RECV, FREE, CAP, CHARGE) "
           "SELECT CAST(" +
           seconds + " AS INTEGER) / 86400 AS D, count(*), total(" + d + "), sum(" +
           n("DATA_SEND") + "), sum(" + n("DATA_RECV") + "), sum(" + n("LEFT_FREE") + "), sum(" +
           n("LEFT_LIMIT") + "), sum(" + n("CHARGE") +
           ") FROM RAS_HISTORY WHERE typeof(TIME_END) IN ('real','integer') AND TIME_END >= 0 "
           "AND " +
           seconds +
           " <= 255611462399 GROUP BY D; "
           "INSERT INTO RAS_HISTORY_ENTRIES(ENTRY, ROWS, DURATION, SENT, RECV) SELECT ENTRY, "
           "count(*), total(" +
           d + "), sum(" + n("DATA_SEND") + "), sum(" + n("DATA_RECV") +
           ") FROM RAS_HISTORY WHERE ENTRY IS NOT NULL GROUP BY ENTRY; " + TriggersSql() +
           "PRAGMA user_version=" + std::to_string(kHistorySchemaVersion) + ";";
}

// The triggers come last because their table must exist. DAY and ENTRY are primary keys because
// the upserts' ON CONFLICT needs a unique column. Unlike the upgrade, this text does not set
// user_version.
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
           "DURATION REAL NOT NULL, SENT INTEGER NOT NULL, RECV INTEGER NOT NULL);" +
           TriggersSql();
}
