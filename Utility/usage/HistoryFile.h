#pragma once
// The utility's own history file: the data folder's database under the built-in password.
#include <cstdint>
#include <string>

#include "usage/CHistoryDb.h"

// Opens (or creates) the history database at mdbPath with the built-in password. A result other
// than HistoryResult::Ok means the utility runs without history: the caller tells the user once.
[[nodiscard]] HistoryResult OpenHistoryFile(CHistoryDb& db, const std::string& mdbPath);
// The same to read only (the CLI while the utility runs); HistoryResult::NoFile when there is none.
[[nodiscard]] HistoryResult OpenHistoryFileForReading(CHistoryDb& db, const std::string& mdbPath);
