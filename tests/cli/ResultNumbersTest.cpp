// The command line's history numbers: every result has one, and it is the number scripts read.
#include <gtest/gtest.h>

#include <array>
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
                                                     {CardErrorKind::MobileEquipment, 0x4000}});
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

}  // namespace
