#pragma once
// Our remote access layer's phonebook: a private phonebook file (INI, one section per entry,
// section name = entry name). Every function takes the phonebook's path; there is no system
// phonebook, an empty path is a phonebook that cannot be opened. Results: RasResults.h.
// Names compare without regard to ASCII case, as the private-profile functions compare them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ppp/RasEntry.h"
#include "platform/ppp/RasResults.h"

namespace platform {

// InvalidName when the name breaks the layer's rule (RasNameRule.h), CannotOpenPhonebook when
// there is no usable phonebook file, AlreadyExists when an entry of that name exists, else
// Success.
[[nodiscard]] RasResult RasValidateEntryName(const std::string& phonebook, std::string_view name);

// CannotOpenPhonebook, CannotFindEntry, or Success with the entry.
[[nodiscard]] RasResult RasGetEntryProperties(const std::string& phonebook, std::string_view name,
                                              RasEntry& entry);

// Creates or replaces the entry's own keys (other keys of its section stay). A missing phonebook
// file is created. InvalidName, InvalidParameter (a field with a line break),
// CannotOpenPhonebook (the file is there but not usable), CannotWritePhonebook or Success.
[[nodiscard]] RasResult RasSetEntryProperties(const std::string& phonebook, std::string_view name,
                                              const RasEntry& entry);

// Link index (1 = first) of a multi-link entry: Success, CannotOpenPhonebook, CannotFindEntry,
// or InvalidParameter for an index out of range.
[[nodiscard]] RasResult RasGetSubEntryProperties(const std::string& phonebook,
                                                 std::string_view name, unsigned index,
                                                 RasSubEntry& subEntry);

// Renames the entry and its dial parameters: InvalidName, CannotOpenPhonebook, CannotFindEntry,
// AlreadyExists (newName taken by another entry), CannotWritePhonebook or Success.
[[nodiscard]] RasResult RasRenameEntry(const std::string& phonebook, std::string_view oldName,
                                       std::string_view newName);

// Deletes the entry and its dial parameters: InvalidName, CannotOpenPhonebook, CannotFindEntry,
// CannotWritePhonebook or Success.
[[nodiscard]] RasResult RasDeleteEntry(const std::string& phonebook, std::string_view name);

// The entry names in file order (names that break the layer's rule are left out): Success, or
// CannotOpenPhonebook (no entries then).
[[nodiscard]] RasResult RasEnumEntries(const std::string& phonebook,
                                       std::vector<std::string>& names);

}  // namespace platform
