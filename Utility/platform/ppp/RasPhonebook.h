#pragma once
// Our remote access layer's phonebook: a private phonebook file (INI, one section per entry,
// section name = entry name). Every function takes the phonebook's path; there is no system
// phonebook, an empty path is a phonebook that cannot be opened. Results: RasResults.h.
// Names compare without regard to ASCII case, as the private-profile functions compare them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ppp/RasEntry.h"

namespace platform {

// 123 when the name breaks the layer's rule (RasNameRule.h), 621 when there is no usable
// phonebook file, 183 when an entry of that name exists, else 0.
[[nodiscard]] int RasValidateEntryName(const std::string& phonebook, std::string_view name);

// 621, 623 (no such entry) or 0 with the entry.
[[nodiscard]] int RasGetEntryProperties(const std::string& phonebook, std::string_view name,
                                        RasEntry& entry);

// Creates or replaces the entry's own keys (other keys of its section stay). A missing phonebook
// file is created. 123, 87 (a field with a line break), 621 (the file is there but not usable),
// 624 (it cannot be written) or 0.
[[nodiscard]] int RasSetEntryProperties(const std::string& phonebook, std::string_view name,
                                        const RasEntry& entry);

// Link index (1 = first) of a multi-link entry: 0, 621, 623, or 87 for an index out of range.
[[nodiscard]] int RasGetSubEntryProperties(const std::string& phonebook, std::string_view name,
                                           unsigned index, RasSubEntry& subEntry);

// Renames the entry and its dial parameters: 123, 621, 623, 183 (newName taken by another
// entry), 624 or 0.
[[nodiscard]] int RasRenameEntry(const std::string& phonebook, std::string_view oldName,
                                 std::string_view newName);

// Deletes the entry and its dial parameters: 123, 621, 623, 624 or 0.
[[nodiscard]] int RasDeleteEntry(const std::string& phonebook, std::string_view name);

// The entry names in file order (names that break the layer's rule are left out): 0 or 621
// (no entries then).
[[nodiscard]] int RasEnumEntries(const std::string& phonebook, std::vector<std::string>& names);

}  // namespace platform
