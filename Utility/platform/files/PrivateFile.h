#pragma once
// Files that only their owner may read (dial credentials). A file that is not a regular file,
// belongs to another user or can be read by group or others is not trusted: it reads as missing.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True with the content when the file exists, is trusted and is at most maxBytes long.
bool ReadPrivateFile(const std::string& path, std::string& out, std::size_t maxBytes);

// Replaces the file atomically with a new one of mode 0600 owned by this user, whatever the old
// file was (an untrusted one is replaced, never reused).
bool WritePrivateFile(const std::string& path, std::string_view data);

}  // namespace platform
