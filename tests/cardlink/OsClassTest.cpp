// The operating-system classes of every kind of version record.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cardlink/OsClass.h"

namespace {

// Builds the record a test passes to GetOsClassFor. strncpy stops one character short of the
// field, so the last byte keeps whatever OsVersionInfo starts with; shorter text is padded with
// zeros.
OsVersionInfo Version(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor,
                      const char* servicePack = "") {
    OsVersionInfo v;
    v.dwPlatformId = platformId;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    std::strncpy(v.szCSDVersion, servicePack, sizeof v.szCSDVersion - 1);
    return v;
}

constexpr auto k9x = platform::kVerPlatformWin32Windows;
constexpr auto kNt = platform::kVerPlatformWin32Nt;

TEST(OsClass, Table) {
    struct Case {
        const char* what;
        OsVersionInfo version;
        int osClass;
    };
    // The 9x rows pin both sides of each limit on the minor number: 9 gives class 1, 10 to 89 give
    // 2 or, with any service pack text, 3, and 90 upwards gives 4 whatever the text. On NT the
    // major number decides, except that 5.0 is 7 while 5.1 and 5.2 are 8. Majors 7 and 10 fall
    // back to 8, below the 10 of major 6, so a larger class does not mean a newer system.
    const Case cases[] = {
        {"Windows 95", Version(k9x, 4, 0), 1},
        {"Windows 95 OSR2", Version(k9x, 4, 0, " B"), 1},
        {"9x minor 9", Version(k9x, 4, 9), 1},
        {"Windows 98", Version(k9x, 4, 10), 2},
        {"Windows 98 SE", Version(k9x, 4, 10, " A "), 3},
        {"9x minor 89, no text", Version(k9x, 4, 89), 2},
        {"9x minor 89 with text", Version(k9x, 4, 89, "x"), 3},
        {"Windows Me", Version(k9x, 4, 90), 4},
        {"Windows Me with text", Version(k9x, 4, 90, " "), 4},
        {"9x minor far above", Version(k9x, 4, 4000000000u), 4},
        {"NT major 0", Version(kNt, 0, 0), 0},
        {"NT major 2", Version(kNt, 2, 5), 0},
        {"NT 3.51", Version(kNt, 3, 51), 5},
        {"NT 4.0", Version(kNt, 4, 0, "Service Pack 6"), 6},
        {"Windows 2000", Version(kNt, 5, 0), 7},
        {"Windows 2000 SP4", Version(kNt, 5, 0, "Service Pack 4"), 7},
        {"Windows XP", Version(kNt, 5, 1), 8},
        {"Server 2003", Version(kNt, 5, 2), 8},
        {"Vista", Version(kNt, 6, 0), 10},
        {"Windows 7", Version(kNt, 6, 1), 10},
        {"NT major 7", Version(kNt, 7, 0), 8},
        {"NT major 10", Version(kNt, 10, 0), 8},
        {"Win32s", Version(platform::kVerPlatformWin32s, 3, 10), 0},
        {"unknown platform 3", Version(3, 6, 0), 0},
        {"unknown platform, large", Version(0xFFFFFFFFu, 5, 1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetOsClassFor(c.version), c.osClass) << c.what;
}

// Tries 4 platforms, 7 majors and 7 minors, each with and without service pack text because the
// text can change the class: 392 records in all.
TEST(OsClass, NoClassIsNine) {
    for (std::uint32_t platformId : {0u, 1u, 2u, 3u}) {
        for (std::uint32_t major : {0u, 3u, 4u, 5u, 6u, 7u, 99u}) {
            for (std::uint32_t minor : {0u, 1u, 9u, 10u, 89u, 90u, 255u}) {
                EXPECT_NE(GetOsClassFor(Version(platformId, major, minor, "x")), 9);
                EXPECT_NE(GetOsClassFor(Version(platformId, major, minor)), 9);
            }
        }
    }
}

TEST(OsClass, ThisSystemIsSupported) {
    OsVersionInfo v;
    ASSERT_TRUE(platform::GetVersionEx(v));
    EXPECT_EQ(v.dwPlatformId, platform::kVerPlatformWin32Nt);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix check;
    // any other text gives npos.
    EXPECT_EQ(std::string(v.szCSDVersion).rfind("Linux ", 0), 0u);
    EXPECT_EQ(GetOsClass(), 8);
    EXPECT_GE(GetOsClass(), kOsClassMinimumSupported);
}

TEST(OsClass, RecordOfTheWrongSizeIsRefused) {
    OsVersionInfo v;
    // The record above is accepted with its size field untouched, so this value alone causes the
    // refusal.
    v.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(platform::GetVersionEx(v));
}

}  // namespace
