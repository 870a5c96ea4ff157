#pragma once
// The layout of the history file. Beside RAS_HISTORY it keeps running sums per day of TIME_END
// and per entry, maintained by triggers inside the engine, so the period and entry totals read a
// few rows however long the history is, and any change to RAS_HISTORY (also by another tool)
// keeps them right.
#include <string>

// Marks our files among SQLite files ("ZR5K"), and the layout of this version.
inline constexpr int kHistoryApplicationId = 0x5A52354B;
// Version 2: figures and durations that do not count (HistoryFigures.h) add nothing to the sums.
inline constexpr int kHistorySchemaVersion = 2;

// Every table, index and trigger of a new file.
std::string HistorySchemaSql();
// From an older version to this one: the triggers of this version and the sums recomputed.
std::string HistoryUpgradeSql();
// The trigger that takes a deleted row out of the sums (dropped while the table is emptied).
std::string HistoryRemoveTriggerSql();
// How many of the schema's tables and triggers a file has; a history file has them all.
inline constexpr const char* kHistorySchemaCheckSql =
    "SELECT count(*) FROM sqlite_schema WHERE (type = 'table' AND name IN ('RAS_HISTORY', "
    "'HISTORY_GATE', 'RAS_HISTORY_DAYS', 'RAS_HISTORY_ENTRIES')) OR (type = 'trigger' AND name "
    "IN ('RAS_HISTORY_ADD', 'RAS_HISTORY_REMOVE', 'RAS_HISTORY_CHANGE'))";
inline constexpr int kHistorySchemaObjects = 7;
