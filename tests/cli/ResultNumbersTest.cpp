// The command line's history numbers: every result has one, and it is the number scripts read.
#include <gtest/gtest.h>

#include <map>

#include "ResultNumbers.h"
#include "dialup/DialupResultPrint.h"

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
    EXPECT_FALSE(FindResultNumber(static_cast<DialupCode>(99)).has_value());
}

// The numbers the entries' commands have always printed for the dial-up side's own outcomes.
const std::map<DialupCode, int> kPrintedDialup = {
    {DialupCode::Success, 0},
    {DialupCode::EntryRecreated, 901},
    {DialupCode::EntryDeviceChanged, 902},
    {DialupCode::EntryNameEmpty, 903},
    {DialupCode::EntryNameTooLong, 904},
    {DialupCode::OutOfMemory, 905},
    {DialupCode::NetBindingWriteFailed, 906},
    {DialupCode::ModemNotFound, 907},
    {DialupCode::NotConnected, 908},
    {DialupCode::StoreFileError, 951},
    {DialupCode::StoreDamaged, 952},
};

TEST(ResultNumbers, EveryDialupCodeHasItsPrintedNumber) {
    ASSERT_EQ(kAllDialupCodes.size(), kPrintedDialup.size());
    for (const DialupCode code : kAllDialupCodes) {
        SCOPED_TRACE(static_cast<int>(code));
        const auto number = FindResultNumber(code);
        ASSERT_TRUE(number.has_value()) << "the table lacks this result";
        ASSERT_TRUE(kPrintedDialup.count(code)) << "a result not printed before";
        EXPECT_EQ(*number, kPrintedDialup.at(code));
        EXPECT_EQ(ResultNumber(DialupResult(code)), kPrintedDialup.at(code));
    }
}

// The remote access layer's failures print as its own error numbers, a dial's among them.
TEST(ResultNumbers, RemoteAccessFailuresPrintTheirOwnNumbers) {
    const std::pair<DialupResult, int> printed[] = {
        {rasresult::InvalidParameter, 87},
        {rasresult::InvalidName, 123},
        {rasresult::AlreadyExists, 183},
        {rasresult::BufferTooSmall, 603},
        {rasresult::CannotOpenPhonebook, 621},
        {rasresult::CannotFindEntry, 623},
        {rasresult::CannotWritePhonebook, 624},
        {FromRas(691), 691},
        {rasresult::Success, 0},
    };
    for (const auto& [result, number] : printed) EXPECT_EQ(ResultNumber(result), number);
}

}  // namespace
