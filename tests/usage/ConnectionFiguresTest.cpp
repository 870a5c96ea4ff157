/*
 * Checks the six texts shown for a connection against the raw counters they are made from. Each
 * row gives the time in milliseconds, the byte counts and the charge, together with the expected
 * texts, and one test formats and compares them all.
 */
#include "usage/ConnectionFigures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {
// The numbers stand in the order in which FormatConnectionFigures takes them.
struct FiguresCase {
    const char* name;
    std::uint64_t ms;
    std::int64_t sent, received;
    std::int32_t charge;
    std::int64_t freeLeft, capLeft;
    ConnectionFigures shown;
};

// Times drop the part second: 3725999 ms is 3725 s, or 01:02:05. Amounts up to 1073741824 are
// shown in bytes; one more switches to kBytes, divided by 1024 and rounded down to 1,048,576. A
// charge of 0 is a real amount, while a negative one shows as "---".
const FiguresCase kCases[] = {
    {"nothing yet, no plan",
     0,
     0,
     0,
     -1,
     0,
     0,
     {"00:00:00", "0 Bytes", "0 Bytes", "---", "0 Bytes", "0 Bytes"}},
    {"an hour, two minutes and five seconds",
     3725999,
     5,
     999,
     0,
     1000,
     1000000,
     {"01:02:05", "5 Bytes", "999 Bytes", "\u00a5 0", "1,000 Bytes", "1,000,000 Bytes"}},
    {"a hundred hours",
     360000000,
     1073741824,
     1073741825,
     1234567,
     12345,
     0,
     {"100:00:00", "1,073,741,824 Bytes", "1,048,576 kBytes", "\u00a5 1,234,567", "12,345 Bytes",
      "0 Bytes"}},
    // The low 32 bits of the count alone would give 00:01:30.
    {"longer than 2^32 ms",
     (std::uint64_t{1} << 32) + 90000,
     1,
     1,
     999,
     0,
     0,
     {"1193:04:17", "1 Bytes", "1 Bytes", "\u00a5 999", "0 Bytes", "0 Bytes"}},
    {"the largest charge and counts",
     0,
     std::numeric_limits<std::int64_t>::max(),
     0,
     std::numeric_limits<std::int32_t>::max(),
     0,
     std::numeric_limits<std::int64_t>::max(),
     {"00:00:00", "9,007,199,254,740,991 kBytes", "0 Bytes", "\u00a5 2,147,483,647", "0 Bytes",
      "9,007,199,254,740,991 kBytes"}},
    {"a broken negative counter shows as nothing",
     1000,
     -1,
     -1000,
     -5,
     0,
     0,
     {"00:00:01", "0 Bytes", "0 Bytes", "---", "0 Bytes", "0 Bytes"}},
};
}  // namespace

TEST(ConnectionFigures, SixTextsFromRawFigures) {
    for (const FiguresCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const ConnectionFigures f =
            FormatConnectionFigures(c.ms, c.sent, c.received, c.charge, c.freeLeft, c.capLeft);
        // Compared text by text, so a failure names the one that is wrong.
        EXPECT_EQ(f.time, c.shown.time);
        EXPECT_EQ(f.sent, c.shown.sent);
        EXPECT_EQ(f.received, c.shown.received);
        EXPECT_EQ(f.charge, c.shown.charge);
        EXPECT_EQ(f.freeLeft, c.shown.freeLeft);
        EXPECT_EQ(f.capLeft, c.shown.capLeft);
    }
}
