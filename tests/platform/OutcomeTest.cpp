// A value-or-error holds exactly one side, and says which.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Outcome.h"

namespace {

enum class Why { Gone, Refused };

platform::Outcome<std::string, Why> Lookup(bool found) {
    if (!found) return platform::Failure(Why::Refused);
    return std::string("ttyUSB0");
}

TEST(Outcome, AValueIsHeldAndNoError) {
    const auto got = Lookup(true);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(static_cast<bool>(got));
    EXPECT_EQ(got.value(), "ttyUSB0");
    EXPECT_EQ(got.value_or("none"), "ttyUSB0");
}

TEST(Outcome, AnErrorIsHeldAndTheFallbackStandsForTheValue) {
    const auto got = Lookup(false);
    ASSERT_FALSE(got.has_value());
    EXPECT_FALSE(static_cast<bool>(got));
    EXPECT_EQ(got.error(), Why::Refused);
    EXPECT_EQ(got.value_or("none"), "none");
}

TEST(Outcome, AskingForTheMissingSideThrowsRatherThanReadingGarbage) {
    const auto failed = Lookup(false);
    EXPECT_THROW((void)failed.value(), std::bad_variant_access);
    const auto found = Lookup(true);
    EXPECT_THROW((void)found.error(), std::bad_variant_access);
}

TEST(Outcome, ComparesEqualToTheSideItHolds) {
    EXPECT_EQ(Lookup(true), std::string("ttyUSB0"));
    EXPECT_FALSE(Lookup(true) == std::string("ttyUSB1"));
    EXPECT_EQ(Lookup(false), platform::Failure(Why::Refused));
    EXPECT_FALSE(Lookup(false) == platform::Failure(Why::Gone));
    EXPECT_FALSE(Lookup(true) == platform::Failure(Why::Refused));
    EXPECT_FALSE(Lookup(false) == std::string("ttyUSB0"));
    EXPECT_EQ(Lookup(false), Lookup(false));
    EXPECT_FALSE(Lookup(true) == Lookup(false));
}

TEST(Outcome, AMoveOnlyValueMovesOut) {
    platform::Outcome<std::unique_ptr<int>, Why> got(std::make_unique<int>(7));
    std::unique_ptr<int> taken = std::move(got).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}

}  // namespace
