#pragma once
// The phonebook's own rule for entry names: anything that would break the phonebook file is
// refused, whatever the caller checks on top.
#include <cstddef>
#include <string_view>

namespace platform {

// Longest entry name in bytes (the system's RAS_MaxEntryName).
inline constexpr std::size_t kRasMaxEntryName = 256;

// False for an empty name, one longer than kRasMaxEntryName bytes, one with a control character
// (line breaks, NUL), with ']' (it would end the section header early) or with blanks at either
// end (the file trims them, so the entry could never be found again).
bool IsValidPhonebookEntryName(std::string_view name);

// True when a value can be kept on one line of the file (no CR, LF or NUL).
bool IsStorableValue(std::string_view value);

}  // namespace platform
