#pragma once
// DOS file attributes. Linux has no hidden flag; the attributes are kept in the extended
// attribute user.DOSATTRIB (as Samba keeps them) where the file system supports it, and setting
// them is a quiet success where it does not.
#include <cstdint>
#include <string>

namespace platform {

inline constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kFileAttributeHidden = 0x02;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;

// Sets exactly these attributes on the regular file at path (never through a link).
// False when the file does not exist or is not a regular file.
bool SetFileAttributesOf(const std::string& path, std::uint32_t attributes);

// Reads the attributes; false when none are recorded (or the file is missing).
bool GetFileAttributesOf(const std::string& path, std::uint32_t& attributes);

}  // namespace platform
