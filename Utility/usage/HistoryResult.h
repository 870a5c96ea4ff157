#pragma once
// Result codes of the history database. 0 to 3 and -1 are the system's; the rest say why a
// file could not be opened or an operation did not run.
#include <array>
#include <cstdint>

enum class HistoryResult : std::int32_t {
    Ok = 0,
    CreateFailed = 1,   // creating the file or the table failed (nothing left behind)
    BadText = 2,        // a date or name text is empty (or not a date)
    CompactFailed = 3,  // compaction refused; the file is as it was
    NoRow = -1,         // the query gave no row
    NotOpen = 4,        // the database is not open: nothing was read or written
    EngineError = 5,    // the engine reported an error (a damaged page, a full disk, ...)
    WrongPassword = 6,  // the file is guarded by another password
    NotHistory = 7,     // not an SQLite file, or not a history database, or not a file
    NewerVersion = 8,   // written by a newer version of the utility
    InUse = 9,          // another process has the file open
    Damaged = 10,       // the engine found the file damaged
    ReadOnly = 11,      // the file can be read but not written
    NoFile = 12,        // there is no history file (yet) to read
    InterruptedWrite = 13,  // a write was cut off (its journal is left) and this reader may not
                            // complete it: the next writer will
    OlderThanKeptPeriods = 14,  // the connection ended before every period the history keeps:
                                // its row went with the oldest periods' pruning
};

// Every result above, so that a table keyed by them (the command line's numbers) can be checked
// for one it lacks.
inline constexpr std::array<HistoryResult, 16> kAllHistoryResults = {
    HistoryResult::Ok,          HistoryResult::CreateFailed,
    HistoryResult::BadText,     HistoryResult::CompactFailed,
    HistoryResult::NoRow,       HistoryResult::NotOpen,
    HistoryResult::EngineError, HistoryResult::WrongPassword,
    HistoryResult::NotHistory,  HistoryResult::NewerVersion,
    HistoryResult::InUse,       HistoryResult::Damaged,
    HistoryResult::ReadOnly,    HistoryResult::NoFile,
    HistoryResult::InterruptedWrite, HistoryResult::OlderThanKeptPeriods,
};

// A short English description for the command line and for the report to the user.
const char* HistoryResultText(HistoryResult result);
