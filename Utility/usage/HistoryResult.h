#pragma once
// Result codes of the history database. 0 to 3 and -1 are the system's; the rest say why a
// file could not be opened or an operation did not run.
#include <array>
#include <cstdint>

enum HistoryResult : std::int32_t {
    kHistoryOk = 0,
    kHistoryCreateFailed = 1,   // creating the file or the table failed (nothing left behind)
    kHistoryBadText = 2,        // a date or name text is empty (or not a date)
    kHistoryCompactFailed = 3,  // compaction refused; the file is as it was
    kHistoryNoRow = -1,         // the query gave no row
    kHistoryNotOpen = 4,        // the database is not open: nothing was read or written
    kHistoryEngineError = 5,    // the engine reported an error (a damaged page, a full disk, ...)
    kHistoryWrongPassword = 6,  // the file is guarded by another password
    kHistoryNotHistory = 7,     // not an SQLite file, or not a history database, or not a file
    kHistoryNewerVersion = 8,   // written by a newer version of the utility
    kHistoryInUse = 9,          // another process has the file open
    kHistoryDamaged = 10,       // the engine found the file damaged
    kHistoryReadOnly = 11,      // the file can be read but not written
    kHistoryNoFile = 12,        // there is no history file (yet) to read
};

// Every result above, so that a table keyed by them (the command line's numbers) can be checked
// for one it lacks.
inline constexpr std::array<HistoryResult, 14> kAllHistoryResults = {
    kHistoryOk,           kHistoryCreateFailed,  kHistoryBadText,       kHistoryCompactFailed,
    kHistoryNoRow,        kHistoryNotOpen,       kHistoryEngineError,   kHistoryWrongPassword,
    kHistoryNotHistory,   kHistoryNewerVersion,  kHistoryInUse,         kHistoryDamaged,
    kHistoryReadOnly,     kHistoryNoFile,
};

// A short English description for the command line and for the report to the user.
const char* HistoryResultText(std::int32_t result);
