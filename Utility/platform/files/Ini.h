#pragma once
// Private-profile functions over an INI file, with the semantics the settings rely on:
// section and key names compare without regard to case; a missing file, section or key gives the
// default; a write creates the file and the section when needed and changes only that key's line;
// nothing is ever deleted. The pure functions work on the file's text; the file functions add I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of key in section, trimmed of blanks and of one pair of enclosing quotes.
std::optional<std::string> IniFind(std::string_view text, std::string_view section,
                                   std::string_view key);

// The text with key in section set to value. Only that key's line changes (its name keeps its
// spelling and the line its ending); a new key goes after the section's last key, a new section
// at the end. New lines use the file's line ending (CR LF for an empty file).
std::string IniWithValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

// Signed decimal up to the first character that cannot belong to a number; leading blanks are
// skipped; no digits reads 0. Wraps modulo 2^32 as the system's integer conversion does.
std::int32_t ParseProfileInt(std::string_view text);

// A settings file larger than this is treated as unreadable.
inline constexpr std::size_t kMaxProfileBytes = 1u << 20;

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue, const std::string& path);
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path);
// False, leaving the file as it was, when it cannot be read as a regular file or not be replaced.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);
bool WritePrivateProfileInt(std::string_view section, std::string_view key, std::int32_t value,
                            const std::string& path);

}  // namespace platform
