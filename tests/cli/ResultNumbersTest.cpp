// The command line's history numbers: every result has one, and it is the number scripts read.
#include <gtest/gtest.h>

#include <map>

#include "ResultNumbers.h"

namespace {

// The numbers the command line has always printed.
const std::map<HistoryResult, int> kPrinted = {
    {HistoryResult::Ok, 0},          {HistoryResult::CreateFailed, 1},
    {HistoryResult::BadText, 2},     {HistoryResult::CompactFailed, 3},
    {HistoryResult::NoRow, -1},      {HistoryResult::NotOpen, 4},
    {HistoryResult::EngineError, 5}, {HistoryResult::WrongPassword, 6},
    {HistoryResult::NotHistory, 7},  {HistoryResult::NewerVersion, 8},
    {HistoryResult::InUse, 9},       {HistoryResult::Damaged, 10},
    {HistoryResult::ReadOnly, 11},   {HistoryResult::NoFile, 12},
};

TEST(ResultNumbers, EveryHistoryResultHasItsPrintedNumber) {
    ASSERT_EQ(kAllHistoryResults.size(), kPrinted.size());
    for (const HistoryResult r : kAllHistoryResults) {
        SCOPED_TRACE(static_cast<int>(r));
        const auto number = FindResultNumber(r);
        ASSERT_TRUE(number.has_value()) << "the table lacks this result";
        ASSERT_TRUE(kPrinted.count(r)) << "a result not printed before";
        EXPECT_EQ(*number, kPrinted.at(r));
        EXPECT_EQ(ResultNumber(r), kPrinted.at(r));
    }
}

TEST(ResultNumbers, AValueOutsideTheTableIsNotInIt) {
    EXPECT_FALSE(FindResultNumber(static_cast<HistoryResult>(99)).has_value());
}

}  // namespace
