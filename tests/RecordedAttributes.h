#pragma once
// What a file system records of a file's DOS attributes, read from the file itself and not
// through the code under test, so that a test looks at the file and never mends it.
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

// Whether the file system under folder keeps user extended attributes at all.
inline bool KeepsUserAttributes(const std::string& folder) {
    const std::string probe = folder + "/.xattr-probe";
    { std::ofstream(probe) << "x"; }
    const bool kept = ::lsetxattr(probe.c_str(), "user.zr5ka-probe", "1", 1, 0) == 0;
    ::unlink(probe.c_str());
    return kept;
}

// The attribute word recorded on the file (user.DOSATTRIB), or nothing when none is.
inline std::optional<std::uint32_t> RecordedAttributes(const std::string& path) {
    char text[64] = {};
    const ssize_t n = ::lgetxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text - 1);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}
