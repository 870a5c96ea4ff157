/*
 * Pins the texts made for byte counts and connection times, including the limits where the unit or
 * the width changes. FormatByteCount takes digits as text and FormatByteCount64 a number; both
 * return whether the value was turned into kilobytes.
 */
#include "common/Format.h"

#include <gtest/gtest.h>

TEST(FormatByteCount, Table) {
    struct Case {
        const char* digits;
        bool addUnit, toKilo;
        const char* text;
        bool converted;
    };
    // Kilobytes are used only above 1073741824, even when asked for, and the division drops the
    // remainder: 5000000000 / 1024 = 4882812.5 gives 4,882,812. Digits too large for 64 bits count
    // as 18446744073709551615, hence the last row.
    const Case cases[] = {
        {"0", false, false, "0", false},
        {"999", false, false, "999", false},
        {"1000", false, false, "1,000", false},
        {"1234567", false, false, "1,234,567", false},
        {"123456", true, false, "123,456 Bytes", false},
        {"1073741824", true, true, "1,073,741,824 Bytes", false},
        {"1073741825", true, true, "1,048,576 kBytes", true},
        {"5000000000", false, true, "4,882,812", true},
        {"99999999999999999999999", true, true, "18,014,398,509,481,983 kBytes", true},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(FormatByteCount(out, c.digits, c.addUnit, c.toKilo), c.converted) << c.digits;
        EXPECT_EQ(out, c.text) << c.digits;
    }
}

TEST(FormatByteCount64, FiveWithUnitOnly) {
    std::string out;
    EXPECT_FALSE(FormatByteCount64(out, 5, true, false));
    EXPECT_EQ(out, "5 Bytes");
    EXPECT_TRUE(FormatByteCount64(out, 18446744073709551615ull, false, true));
    EXPECT_EQ(out, "18,014,398,509,481,983");
}

TEST(FormatConnectionTime, Table) {
    // Milliseconds are cut off and hours may outgrow two digits: 3 << 32 is 12884901888 ms, or
    // 12884901 s, which is 3579 h and 501 s.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {(3600 + 2 * 60 + 3) * 1000ull + 999, "01:02:03"},
        {100ull * 3600 * 1000, "100:00:00"},
        {59ull * 1000, "00:00:59"},
        {(3ull << 32), "3579:08:21"},  // beyond 32 bits of milliseconds
    };
    for (auto [ms, text] : cases) EXPECT_EQ(FormatConnectionTime(ms), text) << ms;
}
