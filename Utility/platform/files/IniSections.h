#pragma once
// Whole-section operations on INI text, for files that are lists of named records (the
// phonebook, the dial parameters). Section names compare without regard to case, as the
// private-profile functions compare them; every other line keeps its bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the sections in file order, each name once (its first spelling).
std::vector<std::string> IniSectionNames(std::string_view text);

// The lines below the first "[section]" header up to the next header, as they stand.
std::optional<std::string> IniSectionBody(std::string_view text, std::string_view section);

// The text with the body of the first section of that name replaced (a new section at the end
// when there is none). body is a run of whole lines, each ending in the file's line ending.
std::string IniWithSectionBody(std::string_view text, std::string_view section,
                               std::string_view body);

// The text without any section of that name (header and body).
std::string IniWithoutSection(std::string_view text, std::string_view section);

// The text with every header of that name renamed to newName.
std::string IniWithSectionRenamed(std::string_view text, std::string_view section,
                                  std::string_view newName);

// True when two section names are the same name to the readers (ASCII case ignored).
bool IniSameSectionName(std::string_view a, std::string_view b);

// The line ending the file uses (that of its first line; CR LF for an empty file).
std::string IniLineEnding(std::string_view text);

}  // namespace platform
