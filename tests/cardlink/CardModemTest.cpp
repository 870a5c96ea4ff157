// The AT engine and the card command set over the real serial channel, against the virtual card.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "CardSimProcess.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardExpect.h"
#include "cardlink/PortLock.h"
#include "platform/process/Pause.h"

using namespace cardlink;

namespace {

// Opening a port that is not there waits this long before its second try, not 5 s.
constexpr int kShortRetryMs = 50;

// The context table, read as a step that must succeed.
ContextSlots ReadSlots(CCardModem& modem) {
    auto read = modem.ReadContextList();
    EXPECT_TRUE(read.has_value());
    return read.value_or(ContextSlots{});
}

// Opens the card and prepares it as every caller does.
void Prepare(CCardModem& modem, const std::string& link) {
    ASSERT_EQ(modem.OpenPort(link), EngineResult::Ok);
    ASSERT_EQ(modem.InitModem(), Accepted{});
    ASSERT_EQ(modem.SetErrorMode(1), Accepted{});
}

TEST(CardModem, EveryCommandOfTheSet) {
    CardSimProcess card({"--pin", "1234", "--puk", "87654321", "--lock", "on", "--number",
                         "09012345678", "--version", "2.01.007", "--signal", "4", "--context",
                         "1=apn.one", "--context", "3=APN.ONE", "--context", "12=apn.twelve"});
    ASSERT_TRUE(card.running());
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
    EXPECT_EQ(modem.GetPinStatus(), SimState::PinRequired);
    EXPECT_EQ(modem.GetPinRetryCount(), 3);
    EXPECT_EQ(modem.EnterPin("1111"), Cme(MobileEquipmentError::IncorrectPassword));
    EXPECT_EQ(modem.GetPinRetryCount(), 2);
    EXPECT_EQ(modem.EnterPin("1234"), Accepted{});
    EXPECT_EQ(modem.GetPinStatus(), SimState::Ready);
    EXPECT_EQ(modem.GetPinLockState(), PinLock::On);
    EXPECT_EQ(modem.SetPinLock(0, "1234"), Accepted{});
    EXPECT_EQ(modem.GetPinLockState(), PinLock::Off);
    EXPECT_EQ(modem.SetPinLock(1, "1234"), Accepted{});
    EXPECT_EQ(modem.ChangePin("1234", "5678"), Accepted{});
    EXPECT_EQ(modem.ChangePin("1234", "0000"), Cme(MobileEquipmentError::IncorrectPassword));
    EXPECT_EQ(modem.SetPinLock(0, "5678"), Accepted{});
    EXPECT_EQ(modem.GetSignalLevel(), 4);
    EXPECT_EQ(modem.GetPhoneNumber(), (PhoneNumber{"09012345678", 129}));
    EXPECT_EQ(modem.GetSoftwareVersion(), std::string("2.01.007"));

    EXPECT_EQ(modem.ReadContextList(), (ContextSlots{"apn.one"}));
    const std::string four = "apn.four";
    EXPECT_EQ(modem.WriteContext(4, &four), Accepted{});
    EXPECT_EQ(ReadSlots(modem)[3], "apn.four");
    EXPECT_EQ(modem.WriteContext(4), Accepted{});
    EXPECT_EQ(ReadSlots(modem)[3], "");
    EXPECT_EQ(modem.WriteContext(0), Accepted{});
    EXPECT_EQ(modem.ReadContextList(), ContextSlots{});
    const std::string tooHigh = "x";
    EXPECT_EQ(modem.WriteContext(17, &tooHigh), Fails(CardErrorKind::NotOk));
    EXPECT_EQ(modem.ClosePort(), EngineResult::Ok);
    EXPECT_FALSE(modem.IsOpen());
}

TEST(CardModem, PukUnblocksAndTheStateFileKeepsTheNewPin) {
    TempDir keep;
    const std::string state = keep.path() + "/card.state";
    {
        CardSimProcess card(
            {"--pin", "1234", "--puk", "87654321", "--lock", "on", "--state", state});
        CCardModem modem;
        Prepare(modem, card.link());
        for (const char* wrong : {"0000", "0001", "0002"})
            EXPECT_EQ(modem.EnterPin(wrong), Cme(MobileEquipmentError::IncorrectPassword));
        EXPECT_EQ(modem.GetPinStatus(), SimState::PukRequired);
        EXPECT_EQ(modem.GetPinRetryCount(), 10);
        EXPECT_EQ(modem.EnterPin("1234"), Cme(MobileEquipmentError::SimPukRequired));
        const std::string newPin = "4321";
        EXPECT_EQ(modem.EnterPin("87654321", &newPin), Accepted{});
        EXPECT_EQ(modem.GetPinStatus(), SimState::Ready);
    }
    CardSimProcess again({"--pin", "1234", "--state", state});
    CCardModem modem;
    Prepare(modem, again.link());
    EXPECT_EQ(modem.GetPinStatus(), SimState::PinRequired);  // the lock was kept too
    EXPECT_EQ(modem.EnterPin("4321"), Accepted{});
}

TEST(CardModem, SimStates) {
    struct Case {
        std::vector<std::string> args;
        SimState status;
    } cases[] = {
        {{"--sim", "absent"}, SimState::NotInserted},
        {{"--sim", "wrong"}, SimState::Wrong},
        {{"--sim", "failure"}, SimState::Failure},
        {{"--busy-ms", "600000"}, SimState::Busy},
        {{}, SimState::Ready},
    };
    for (const auto& c : cases) {
        CardSimProcess card(c.args);
        CCardModem modem;
        Prepare(modem, card.link());
        EXPECT_EQ(modem.GetPinStatus(), c.status) << (c.args.empty() ? "" : c.args[1]);
    }
}

TEST(CardModem, ErrorModeZeroGivesPlainError) {
    CardSimProcess card({"--lock", "on"});
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.SetErrorMode(0), Accepted{});
    EXPECT_EQ(modem.EnterPin("9999"), Fails(CardErrorKind::NotOk));
    EXPECT_EQ(modem.GetPinLockState(),
              Fails(CardErrorKind::BadAnswer));  // "ERROR" is no lock state
}

TEST(CardModem, EchoArrivingAloneIsSkipped) {
    // The answer comes well after the echo, so the echo is a burst of its own even on a loaded
    // machine (an echo in the same burst as the answer would be taken for the answer).
    CardSimProcess card({"--fault", "late=300"});
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(card.link()), EngineResult::Ok);
    // No initialisation: the card still echoes, and the echo comes in its own burst.
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
}

TEST(CardModem, CodesThatWouldChangeTheCommandAreRefused) {
    CardSimProcess card({"--lock", "on"});
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.EnterPin("0000\"\rAT+CLCK=\"SC\",0,\"0000"), Fails(CardErrorKind::BadAnswer));
    const std::string apn = "a\"pn";
    EXPECT_EQ(modem.WriteContext(1, &apn), Fails(CardErrorKind::BadAnswer));
    EXPECT_EQ(modem.GetPinStatus(), SimState::PinRequired);
}

TEST(CardModem, SilenceTimesOutWithReopenBetweenAttempts) {
    CardSimProcess card({"--fault", "silent=ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), EngineResult::Timeout);
    EXPECT_TRUE(modem.IsOpen());  // reopened after each failed attempt but the last
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
    EXPECT_EQ(modem.GetIdentity0(), Fails(CardErrorKind::NoAnswer));
}

TEST(CardModem, PortClosedBehindTheEngineIsReopened) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.ClosePort(), EngineResult::Ok);
    EXPECT_FALSE(modem.IsOpen());
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
    EXPECT_TRUE(modem.IsOpen());
}

TEST(CardModem, PortGoneForGoodFailsWithSix) {
    CardSimProcess card;
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("remove"), 0);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), EngineResult::SendFailed);
    EXPECT_FALSE(modem.IsOpen());
    // Now closed: the very first send fails, no attempt is made.
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), EngineResult::SendFailed);
    EXPECT_EQ(modem.GetIdentity0(), Fails(CardErrorKind::NoAnswer));
}

// Between its attempts at a card that went the engine waits through the calling thread's pause
// (the windows keep their events going in it), never a sleep of its own.
TEST(CardModem, AttemptsAtAGoneCardWaitThroughTheThreadsPause) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    std::vector<std::chrono::milliseconds> asked;
    platform::PauseInstaller pause([&](std::chrono::milliseconds d) { asked.push_back(d); });
    ASSERT_EQ(card.Control("remove"), 0);
    std::string response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), EngineResult::SendFailed);
    // Each attempt's answer time-out (300 ms) is spent; the pauses themselves cost nothing here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * 300 + 1500));
    const std::chrono::milliseconds reopen(CCardModem::kReopenPauseMs);
    EXPECT_NE(std::find(asked.begin(), asked.end(), reopen), asked.end());
    for (const auto d : asked)
        EXPECT_TRUE(d == reopen || d == std::chrono::milliseconds(CSerialPort::kOpenRetryDelayMs))
            << d.count() << " ms";
}

TEST(CardModem, CardPulledAndPutBackIsFoundAgain) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("remove"), 0);
    ASSERT_EQ(card.Control("fault late=300"), 0);  // keeps the echo of the new card apart
    ASSERT_EQ(card.Control("insert"), 0);
    // The first attempt meets the dead port; the reopen finds the new one (echo on again).
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
}

TEST(CardModem, PortClosingAfterCommands) {
    CardSimProcess card({"--fault", "close-after=3"});
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    Prepare(modem, card.link());
    EXPECT_TRUE(modem.GetIdentity0().has_value());  // the third command is still answered
    for (int i = 0; i < 1000 && card.Present(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(card.Present());
    EXPECT_EQ(modem.GetIdentity1(), Fails(CardErrorKind::NoAnswer));
}

// A card without the check's read form: the opening's check goes unanswered once, and from then
// on the engine drains where it would check. After a command's time-out the next command of the
// same engine succeeds, without waiting out a check.
TEST(CardModem, ACheckTheCardCannotAnswerLeavesTheEngineUsable) {
    for (const char* check : {"refuse=AT+CMEE?", "silent=AT+CMEE?"}) {
        CardSimProcess card({"--fault", check, "--fault", "silent=ATI0"});
        CCardModem modem;
        ASSERT_EQ(modem.OpenSynchronised(card.link()), EngineResult::Ok) << check;
        ASSERT_EQ(modem.InitModem(), Accepted{}) << check;
        std::string response;
        EXPECT_EQ(modem.Transact("ATI0", response, 300, 1), EngineResult::Timeout) << check;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA")) << check;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << check;
        EXPECT_EQ(modem.GetSoftwareVersion(), std::string("1.00.000")) << check;
    }
}

// At its opening the engine checks with the card before anything else: an answer the card still
// owed the port's last user is dropped there.
TEST(CardModem, TheOpeningDropsAnAnswerOwedToTheLastUser) {
    CardSimProcess card({"--fault", "owed=0,AT+CLCK"});
    {
        CCardModem last;
        Prepare(last, card.link());
        std::string response;
        EXPECT_EQ(last.Transact("AT+CLCK=\"SC\",2", response, 300, 1), EngineResult::Timeout);
    }
    CCardModem modem;
    ASSERT_EQ(modem.OpenSynchronised(card.link()), EngineResult::Ok);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI1", response, 3000, 1), EngineResult::Ok);
    EXPECT_EQ(response, "\r\nZR5KA\r\n\r\nOK\r\n");
}

TEST(CardModem, AnswerSplitInTwoBurstsIsJoined) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("fault split=200"), 0);
    std::string text = "untouched";
    EXPECT_EQ(modem.GetIdentity0(),
              std::string("VOLANTE"));  // "\r\nVOLANT", then the rest with the final OK
    ASSERT_EQ(card.Control("fault clear"), 0);
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
}

TEST(CardModem, LateAnswerWithinTheTimeout) {
    CardSimProcess card({"--fault", "late=300"});
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
}

TEST(CardModem, UnsolicitedLines) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    // A line that comes between commands is dropped before the next one.
    ASSERT_EQ(card.Control("send +CREG: 1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
    // A line in front of the answer is taken out of it.
    ASSERT_EQ(card.Control("fault unsolicited=+CREG: 1"), 0);
    EXPECT_EQ(modem.GetPinStatus(), SimState::Ready);
}

TEST(CardModem, FloodOfGarbageEndsWithACodeAndTheEngineRecovers) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("fault garbage=4000000"), 0);
    const CardOutcome<std::string> flooded = modem.GetIdentity0();
    EXPECT_FALSE(flooded.has_value());
    EXPECT_LE(flooded.value_or("").size(), CCardModem::kMaxResponse);
    ASSERT_EQ(card.Control("fault clear"), 0);
    // Until the flood has passed, commands fail with a code; then they work again.
    CardOutcome<std::string> model = Fails(CardErrorKind::NoAnswer);
    for (int i = 0; i < 300 && !model; ++i) {
        model = modem.GetIdentity1();
        if (!model) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(model, std::string("ZR5KA"));
}

TEST(CardModem, LockedByAnotherOpenerDoesNotOpen) {
    CardSimProcess card;
    CCardModem first;
    ASSERT_EQ(first.OpenPort(card.link()), EngineResult::Ok);
    CCardModem second;
    second.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(second.OpenPort(card.link()), EngineResult::OpenFailed);
    EXPECT_EQ(first.ClosePort(), EngineResult::Ok);
    EXPECT_EQ(second.OpenPort(card.link()), EngineResult::Ok);
}

TEST(CardModem, CommandOnANeverOpenedModem) {
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(modem.GetIdentity0(), Fails(CardErrorKind::NoAnswer));
    std::string response;
    EXPECT_EQ(modem.CollectResponse(response, 10, true), EngineResult::Timeout);
}

// What a good card answers to the set, and the same through each way real modems deliver it.
struct SetAnswers {
    CardOutcome<std::string> identity0, identity1;
    CardOutcome<SimState> pinStatus;
    CardOutcome<int> retries;
    CardOutcome<PinLock> lockState;
    CardOutcome<int> level;
    CardOutcome<PhoneNumber> number;
    CardOutcome<std::string> version;
    CardOutcome<ContextSlots> slots;
};

SetAnswers AskTheWholeSet(CCardModem& modem) {
    // Braces run the commands in this order.
    SetAnswers a{modem.GetIdentity0(),     modem.GetIdentity1(),       modem.GetPinStatus(),
                 modem.GetPinRetryCount(), modem.GetPinLockState(),    modem.GetSignalLevel(),
                 modem.GetPhoneNumber(),   modem.GetSoftwareVersion(), modem.ReadContextList()};
    EXPECT_TRUE(a.identity0.has_value());
    EXPECT_TRUE(a.identity1.has_value());
    EXPECT_TRUE(a.retries.has_value());
    EXPECT_TRUE(a.level.has_value());
    EXPECT_TRUE(a.number.has_value());
    EXPECT_TRUE(a.version.has_value());
    EXPECT_TRUE(a.slots.has_value());
    return a;
}

TEST(CardModem, TheWholeSetThroughEveryWayOfDelivery) {
    const std::vector<std::string> card = {"--number", "09012345678", "--signal", "2",
                                           "--context", "1=apn.one", "--context", "2=apn.two"};
    const SetAnswers good = [&] {
        CardSimProcess plain(card);
        CCardModem modem;
        Prepare(modem, plain.link());
        return AskTheWholeSet(modem);
    }();
    ASSERT_EQ(good.identity0, std::string("VOLANTE"));
    ASSERT_TRUE(good.slots.has_value());
    ASSERT_EQ(good.slots.value()[1], "apn.two");
    const std::vector<std::vector<std::string>> deliveries = {
        {"unsolicited=+CREG: 1"},
        {"unsolicited=+CGEV: ME PDN ACT 1", "unsolicited-at=inside"},
        {"unsolicited=+CIEV: 2,3", "unsolicited-at=alone"},
        {"unsolicited=RING", "unsolicited-at=after", "late=50"},
        {"unsolicited=NO CARRIER", "unsolicited-at=alone"},
        {"unsolicited=+CDS: 6\r\n0006D60B9113", "unsolicited-at=inside"},
        {"split=20"},
        {"split-lines=20"},
        {"split-lines=5", "unsolicited=+CMTI: \"SM\",3", "unsolicited-at=inside"},
    };
    for (const auto& faults : deliveries) {
        std::vector<std::string> args = card;
        std::string name;
        for (const auto& f : faults) {
            args.insert(args.end(), {"--fault", f});
            name += f + " ";
        }
        CardSimProcess faulty(args);
        CCardModem modem;
        Prepare(modem, faulty.link());
        const SetAnswers got = AskTheWholeSet(modem);
        EXPECT_EQ(got.identity0, good.identity0) << name;
        EXPECT_EQ(got.identity1, good.identity1) << name;
        EXPECT_EQ(got.pinStatus, good.pinStatus) << name;
        EXPECT_EQ(got.retries, good.retries) << name;
        EXPECT_EQ(got.lockState, good.lockState) << name;
        EXPECT_EQ(got.level, good.level) << name;
        EXPECT_EQ(got.number, good.number) << name;
        EXPECT_EQ(got.version, good.version) << name;
        EXPECT_EQ(got.slots, good.slots) << name;
    }
}

TEST(CardModem, LateAnswerAfterTheTimeoutIsNeverTakenForTheNextCommand) {
    CardSimProcess card({"--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 1), EngineResult::Timeout);
    // The card answers ATI0 after 1 s: that answer must not become the model's.
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
}

TEST(CardModem, LateAnswersOfTheCheckItselfAreDroppedWhereverTheyCome) {
    // ATI0 is answered after 1 s; so are the engine's checks sent meanwhile, one by one after
    // it. The checks time out too, and their answers come while ATI1 waits for its own.
    CardSimProcess card({"--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 1), EngineResult::Timeout);
    EXPECT_EQ(modem.Transact("ATI1", response, 300, 2),
              EngineResult::Timeout);  // its checks time out
    EXPECT_EQ(modem.GetIdentity1(), std::string("ZR5KA"));
    EXPECT_EQ(modem.GetSoftwareVersion(), std::string("1.00.000"));
}

TEST(CardModem, ResentCommandAnsweredTwiceLeavesNoAnswerBehind) {
    // ATI0 is answered after 1 s, past its time-out; the lines sent meanwhile are answered after
    // it. The answer to the first send comes while the engine waits for the second.
    CardSimProcess card({"--lock", "on", "--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 800, 2), EngineResult::Ok);
    EXPECT_NE(response.find("VOLANTE"), std::string::npos);
    EXPECT_EQ(modem.EnterPin("9999"), Cme(MobileEquipmentError::IncorrectPassword));
    EXPECT_EQ(modem.GetPinStatus(), SimState::PinRequired);
}

}  // namespace
