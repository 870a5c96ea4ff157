#pragma once
// The operating-system version record the card functions and start-up classify.
#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kVerPlatformWin32s = 0;
inline constexpr std::uint32_t kVerPlatformWin32Windows = 1;  // the 9x family
inline constexpr std::uint32_t kVerPlatformWin32Nt = 2;

// The 148-byte version record (five 32-bit fields, then a 128-byte service-pack text).
struct OsVersionInfo {
    std::uint32_t dwOSVersionInfoSize = sizeof(OsVersionInfo);
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OsVersionInfo) == 148);

// Fills the record for this system; false when the size field is not the record's size.
// Linux is reported as an NT-family system of version 5.1: the family and version the utility's
// card and dial-up functions were made for (every Linux supports them through our layer). The
// kernel's own numbers are not used as the version, since the classification would take a 3.x
// or 4.x kernel for an old NT. The service-pack text holds "Linux " and the kernel release, for
// information only.
bool GetVersionEx(OsVersionInfo& info);

}  // namespace platform
