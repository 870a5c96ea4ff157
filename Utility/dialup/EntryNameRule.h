#pragma once
// The utility's rule for entry names (they are APNs as well): at most 100 bytes and, when the
// characters are checked, only letters, digits, '.' and '-', neither '.' nor '-' first or last.
#include <cstddef>
#include <string_view>

#include "dialup/DialupResults.h"

inline constexpr std::size_t kMaxEntryNameBytes = 100;

// EntryNameTooLong when longer than 100 bytes; with checkCharacters the remote access layer's
// InvalidName for a character outside the rule; else Success. (Empty names and the phonebook's
// own rule are checked before this.)
[[nodiscard]] DialupResult CheckEntryNameText(std::string_view name, bool checkCharacters);
