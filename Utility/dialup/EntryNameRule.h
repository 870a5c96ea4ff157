#pragma once
// The utility's rule for entry names (they are APNs as well): at most 100 bytes and, when the
// characters are checked, only letters, digits, '.' and '-', neither '.' nor '-' first or last.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kMaxEntryNameBytes = 100;

// 904 when longer than 100 bytes; with checkCharacters 123 for a character outside the rule;
// else 0. (Empty names and the phonebook's own rule are checked before this.)
int CheckEntryNameText(std::string_view name, bool checkCharacters);
