#include <gtest/gtest.h>

#include "windows/rules/VersionText.h"

namespace {

TEST(FormatUtilityVersion, MajorThenMinorInTwoDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.5.0.0", "2.05"}, {"3.12.0.0", "3.12"}, {"0.1.0", "0.01"}, {"1.0", "1.00"},
        {"10.99.3", "10.99"}, {"4", "4.00"},      {"", "0.00"},      {"1.123", "1.123"},
    };
    for (const auto& [dotted, shown] : cases) EXPECT_EQ(FormatUtilityVersion(dotted), shown) << dotted;
}

}  // namespace
