// The command line's history numbers: every result has one, and it is the number scripts read.
#include <gtest/gtest.h>

#include <map>

#include "ResultNumbers.h"

namespace {

// The numbers the command line has always printed.
const std::map<HistoryResult, int> kPrinted = {
    {kHistoryOk, 0},           {kHistoryCreateFailed, 1},  {kHistoryBadText, 2},
    {kHistoryCompactFailed, 3}, {kHistoryNoRow, -1},        {kHistoryNotOpen, 4},
    {kHistoryEngineError, 5},  {kHistoryWrongPassword, 6}, {kHistoryNotHistory, 7},
    {kHistoryNewerVersion, 8}, {kHistoryInUse, 9},         {kHistoryDamaged, 10},
    {kHistoryReadOnly, 11},    {kHistoryNoFile, 12},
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
