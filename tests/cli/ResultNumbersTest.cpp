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

// The remote access layer's numbers as the dial, hangup and modems commands have printed them.
const std::map<platform::RasResult, int> kRasPrinted = {
    {platform::RasResult::Success, 0},
    {platform::RasResult::AccessDenied, 5},
    {platform::RasResult::InvalidHandle, 6},
    {platform::RasResult::NotEnoughMemory, 8},
    {platform::RasResult::InvalidParameter, 87},
    {platform::RasResult::InvalidName, 123},
    {platform::RasResult::AlreadyExists, 183},
    {platform::RasResult::BufferTooSmall, 603},
    {platform::RasResult::WrongInfo, 604},
    {platform::RasResult::DeviceDoesNotExist, 608},
    {platform::RasResult::PortNotFound, 615},
    {platform::RasResult::PortDisconnected, 619},
    {platform::RasResult::CannotOpenPhonebook, 621},
    {platform::RasResult::CannotFindEntry, 623},
    {platform::RasResult::CannotWritePhonebook, 624},
    {platform::RasResult::Disconnection, 628},
    {platform::RasResult::RemoteDisconnection, 629},
    {platform::RasResult::UserDisconnection, 631},
    {platform::RasResult::PortNotAvailable, 633},
    {platform::RasResult::LineBusy, 676},
    {platform::RasResult::NoAnswer, 678},
    {platform::RasResult::NoCarrier, 679},
    {platform::RasResult::NoDialtone, 680},
    {platform::RasResult::AuthenticationFailure, 691},
    {platform::RasResult::PortOrDevice, 692},
    {platform::RasResult::CannotStartPppd, 711},
    {platform::RasResult::PppNoResponse, 721},
    {platform::RasResult::LcpTerminated, 734},
};

TEST(ResultNumbers, EveryRasResultHasItsPrintedNumber) {
    ASSERT_EQ(platform::kAllRasResults.size(), kRasPrinted.size());
    for (const platform::RasResult r : platform::kAllRasResults) {
        SCOPED_TRACE(static_cast<int>(r));
        const auto number = FindResultNumber(r);
        ASSERT_TRUE(number.has_value()) << "the table lacks this result";
        ASSERT_TRUE(kRasPrinted.count(r)) << "a result not printed before";
        EXPECT_EQ(*number, kRasPrinted.at(r));
        EXPECT_EQ(ResultNumber(r), kRasPrinted.at(r));
    }
    // A number of the system the layer does not name is printed as it came.
    EXPECT_FALSE(FindResultNumber(static_cast<platform::RasResult>(797)).has_value());
    EXPECT_EQ(ResultNumber(static_cast<platform::RasResult>(797)), 797);
}

TEST(ResultNumbers, EveryDialStepHasItsPrintedState) {
    const std::map<platform::DialStep, unsigned> printed = {
        {platform::DialStep::OpenPort, 0x0000},        {platform::DialStep::ConnectDevice, 0x0002},
        {platform::DialStep::DeviceConnected, 0x0003}, {platform::DialStep::Authenticate, 0x0005},
        {platform::DialStep::Authenticated, 0x000E},   {platform::DialStep::Connected, 0x2000},
        {platform::DialStep::Disconnected, 0x2001},
    };
    ASSERT_EQ(platform::kAllDialSteps.size(), printed.size());
    for (const platform::DialStep step : platform::kAllDialSteps) {
        SCOPED_TRACE(static_cast<unsigned>(step));
        const auto number = FindStepNumber(step);
        ASSERT_TRUE(number.has_value()) << "the table lacks this step";
        ASSERT_TRUE(printed.count(step)) << "a step not printed before";
        EXPECT_EQ(*number, printed.at(step));
        EXPECT_EQ(StepNumber(step), printed.at(step));
    }
}

}  // namespace
