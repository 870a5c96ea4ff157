#pragma once
// Reading the first bytes of a data file whose length is not trusted.
#include <cstddef>
#include <string>

namespace platform {

// At most maxBytes from the start of the regular file at path (never through a link).
// False when it cannot be opened or is not a regular file.
bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& out);

}  // namespace platform
