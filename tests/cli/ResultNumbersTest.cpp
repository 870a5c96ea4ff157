// The command line's history numbers: every result has one, and it is the number scripts read.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "ResultNumbers.h"
#include "dialup/DialupResultPrint.h"

namespace {

// The numbers the command line has always printed (and those of results added since).
const std::map<HistoryResult, int> kPrinted = {
    {HistoryResult::Ok, 0},          {HistoryResult::CreateFailed, 1},
    {HistoryResult::BadText, 2},     {HistoryResult::CompactFailed, 3},
    {HistoryResult::NoRow, -1},      {HistoryResult::NotOpen, 4},
    {HistoryResult::EngineError, 5}, {HistoryResult::WrongPassword, 6},
    {HistoryResult::NotHistory, 7},  {HistoryResult::NewerVersion, 8},
    {HistoryResult::InUse, 9},       {HistoryResult::Damaged, 10},
    {HistoryResult::ReadOnly, 11},   {HistoryResult::NoFile, 12},
    {HistoryResult::InterruptedWrite, 13}, {HistoryResult::OlderThanKeptPeriods, 14},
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
    {DialupCode::EntriesInUse, 953},
    {DialupCode::EntryLockUnusable, 954},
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
        {platform::RasResult::InvalidParameter, 87},
        {platform::RasResult::InvalidName, 123},
        {platform::RasResult::AlreadyExists, 183},
        {platform::RasResult::BufferTooSmall, 603},
        {platform::RasResult::CannotOpenPhonebook, 621},
        {platform::RasResult::CannotFindEntry, 623},
        {platform::RasResult::CannotWritePhonebook, 624},
        {FromRas(691), 691},
        {platform::RasResult::Success, 0},
    };
    for (const auto& [result, number] : printed) EXPECT_EQ(ResultNumber(result), number);
}

}  // namespace

// The card link's numbers, as the card commands, find-port and eject have always printed them.
namespace {

using cardlink::CardError;
using cardlink::CardErrorKind;
using cardlink::EngineResult;
using cardlink::PinLock;
using cardlink::SimState;

// Every enumerator of a result type has its number, the number printed before.
template <class T, std::size_t N>
void ExpectEveryNumber(const std::array<T, N>& all, const std::map<T, int>& printed) {
    ASSERT_EQ(all.size(), printed.size());
    for (const T r : all) {
        SCOPED_TRACE(static_cast<int>(r));
        const auto number = FindResultNumber(r);
        ASSERT_TRUE(number.has_value()) << "the table lacks this result";
        ASSERT_TRUE(printed.count(r)) << "a result not printed before";
        EXPECT_EQ(*number, printed.at(r));
    }
}

TEST(ResultNumbers, EveryEngineResultHasItsPrintedNumber) {
    ExpectEveryNumber(cardlink::kAllEngineResults, {{EngineResult::Ok, 0},
                                                    {EngineResult::OpenFailed, 1},
                                                    {EngineResult::CloseFailed, 2},
                                                    {EngineResult::NoData, 3},
                                                    {EngineResult::NotOpen, 4},
                                                    {EngineResult::SendFailed, 6},
                                                    {EngineResult::Timeout, 7},
                                                    {EngineResult::DataEventFailed, 0x8001},
                                                    {EngineResult::SetupFailed, 0x8003}});
}

TEST(ResultNumbers, EveryCardErrorKindHasItsPrintedNumber) {
    ExpectEveryNumber(cardlink::kAllCardErrorKinds, {{CardErrorKind::NotOk, 3},
                                                     {CardErrorKind::BadAnswer, 4},
                                                     {CardErrorKind::OnlyOk, 5},
                                                     {CardErrorKind::NoAnswer, 8},
                                                     {CardErrorKind::MobileEquipment, 0x4000},
                                                     {CardErrorKind::Unconfirmed, 9}});
}

TEST(ResultNumbers, EveryStateHasItsPrintedNumber) {
    ExpectEveryNumber(cardlink::kAllSimStates, {{SimState::Busy, 0x2001},
                                                {SimState::Ready, 0x2002},
                                                {SimState::PinRequired, 0x2003},
                                                {SimState::PukRequired, 0x2004},
                                                {SimState::Failure, 0x2005},
                                                {SimState::Wrong, 0x2006},
                                                {SimState::NotInserted, 0x2007}});
    ExpectEveryNumber(cardlink::kAllPinLocks, {{PinLock::Off, 0x3000}, {PinLock::On, 0x3001}});
}

TEST(ResultNumbers, EveryDetectionResultHasItsPrintedNumber) {
    ExpectEveryNumber(kAllFindPortResults, {{FindPortResult::Found, 11},
                                            {FindPortResult::NotFound, 10},
                                            {FindPortResult::OsUnsupported, 9}});
    ExpectEveryNumber(
        kAllEjectResults,
        {{EjectResult::Ejected, 1}, {EjectResult::NotEjected, 0}, {EjectResult::OsUnsupported, 9}});
}

TEST(ResultNumbers, AMobileEquipmentErrorPrintsAsTheBasePlusItsNumber) {
    using cardlink::MobileEquipmentError;
    EXPECT_EQ(ResultNumber(CardError::Equipment(MobileEquipmentError::IncorrectPassword)), 0x4010);
    EXPECT_EQ(ResultNumber(CardError::Equipment(MobileEquipmentError::SimPukRequired)), 0x400C);
    EXPECT_EQ(ResultNumber(CardError::Equipment(MobileEquipmentError::PhoneFailure)), 0x4000);
    EXPECT_EQ(ResultNumber(CardError::Equipment(263)), 0x4107);  // a number the list does not name
    EXPECT_EQ(ResultNumber(CardError::Equipment(0xBFFF)), 0xFFFF);
}

TEST(ResultNumbers, ACardAnswerPrintsItsErrorItsStateOrZero) {
    using cardlink::CardOutcome;
    EXPECT_EQ(ResultNumber(CardOutcome<int>(4)), 0);  // a signal level is no result number
    EXPECT_EQ(ResultNumber(cardlink::CardStatus(cardlink::Accepted{})), 0);
    EXPECT_EQ(ResultNumber(CardOutcome<SimState>(SimState::Ready)), 0x2002);
    EXPECT_EQ(ResultNumber(CardOutcome<PinLock>(PinLock::On)), 0x3001);
    EXPECT_EQ(ResultNumber(CardOutcome<SimState>(cardlink::CardFailure(CardErrorKind::BadAnswer))),
              4);
    EXPECT_EQ(ResultNumber(CardOutcome<int>(cardlink::CardFailure(CardErrorKind::NoAnswer))), 8);
}

TEST(ResultNumbers, ACardValueOutsideTheTablesIsNotInThem) {
    EXPECT_FALSE(FindResultNumber(static_cast<EngineResult>(99)).has_value());
    EXPECT_FALSE(FindResultNumber(static_cast<CardErrorKind>(99)).has_value());
    EXPECT_FALSE(FindResultNumber(static_cast<SimState>(99)).has_value());
    EXPECT_FALSE(FindResultNumber(static_cast<PinLock>(99)).has_value());
    EXPECT_FALSE(FindResultNumber(static_cast<FindPortResult>(99)).has_value());
    EXPECT_FALSE(FindResultNumber(static_cast<EjectResult>(99)).has_value());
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
