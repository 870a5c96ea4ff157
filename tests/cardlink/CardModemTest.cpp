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
#include "cardlink/PortLock.h"
#include "platform/process/Pause.h"

using namespace cardlink;

namespace {

// Opening a port that is not there waits this long before its second try, not 5 s.
constexpr int kShortRetryMs = 50;

// Opens the card and prepares it as every caller does.
void Prepare(CCardModem& modem, const std::string& link) {
    ASSERT_EQ(modem.OpenPort(link), 0);
    ASSERT_EQ(modem.InitModem(), 0);
    ASSERT_EQ(modem.SetErrorMode(1), 0);
}

TEST(CardModem, EveryCommandOfTheSet) {
    CardSimProcess card({"--pin", "1234", "--puk", "87654321", "--lock", "on", "--number",
                         "09012345678", "--version", "2.01.007", "--signal", "4", "--context",
                         "1=apn.one", "--context", "3=APN.ONE", "--context", "12=apn.twelve"});
    ASSERT_TRUE(card.running());
    CCardModem modem;
    Prepare(modem, card.link());
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
    EXPECT_EQ(modem.GetPinStatus(), kSimPinRequired);
    int count = 0;
    EXPECT_EQ(modem.GetPinRetryCount(count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(modem.EnterPin("1111"), 0x4010);
    EXPECT_EQ(modem.GetPinRetryCount(count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(modem.EnterPin("1234"), 0);
    EXPECT_EQ(modem.GetPinStatus(), kSimReady);
    EXPECT_EQ(modem.GetPinLockState(), kPinLockOn);
    EXPECT_EQ(modem.SetPinLock(0, "1234"), 0);
    EXPECT_EQ(modem.GetPinLockState(), kPinLockOff);
    EXPECT_EQ(modem.SetPinLock(1, "1234"), 0);
    EXPECT_EQ(modem.ChangePin("1234", "5678"), 0);
    EXPECT_EQ(modem.ChangePin("1234", "0000"), 0x4010);
    EXPECT_EQ(modem.SetPinLock(0, "5678"), 0);
    int level = -1;
    EXPECT_EQ(modem.GetSignalLevel(level), 0);
    EXPECT_EQ(level, 4);
    std::string number;
    int type = 0;
    EXPECT_EQ(modem.GetPhoneNumber(number, type), 0);
    EXPECT_EQ(number, "09012345678");
    EXPECT_EQ(type, 129);
    EXPECT_EQ(modem.GetSoftwareVersion(text), 0);
    EXPECT_EQ(text, "2.01.007");

    std::array<std::string, kContextSlots> slots;
    EXPECT_EQ(modem.ReadContextList(slots), 0);
    EXPECT_EQ(slots, (std::array<std::string, kContextSlots>{"apn.one"}));
    const std::string four = "apn.four";
    EXPECT_EQ(modem.WriteContext(4, &four), 0);
    EXPECT_EQ(modem.ReadContextList(slots), 0);
    EXPECT_EQ(slots[3], "apn.four");
    EXPECT_EQ(modem.WriteContext(4), 0);
    EXPECT_EQ(modem.ReadContextList(slots), 0);
    EXPECT_EQ(slots[3], "");
    EXPECT_EQ(modem.WriteContext(0), 0);
    EXPECT_EQ(modem.ReadContextList(slots), 0);
    EXPECT_EQ(slots, (std::array<std::string, kContextSlots>{}));
    const std::string tooHigh = "x";
    EXPECT_EQ(modem.WriteContext(17, &tooHigh), kCardNotOk);
    EXPECT_EQ(modem.ClosePort(), 0);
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
        for (const char* wrong : {"0000", "0001", "0002"}) EXPECT_EQ(modem.EnterPin(wrong), 0x4010);
        EXPECT_EQ(modem.GetPinStatus(), kSimPukRequired);
        int count = 0;
        EXPECT_EQ(modem.GetPinRetryCount(count), 0);
        EXPECT_EQ(count, 10);
        EXPECT_EQ(modem.EnterPin("1234"), 0x400C);
        const std::string newPin = "4321";
        EXPECT_EQ(modem.EnterPin("87654321", &newPin), 0);
        EXPECT_EQ(modem.GetPinStatus(), kSimReady);
    }
    CardSimProcess again({"--pin", "1234", "--state", state});
    CCardModem modem;
    Prepare(modem, again.link());
    EXPECT_EQ(modem.GetPinStatus(), kSimPinRequired);  // the lock was kept too
    EXPECT_EQ(modem.EnterPin("4321"), 0);
}

TEST(CardModem, SimStates) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--sim", "absent"}, kSimNotInserted},
        {{"--sim", "wrong"}, kSimWrong},
        {{"--sim", "failure"}, kSimFailure},
        {{"--busy-ms", "600000"}, kSimBusy},
        {{}, kSimReady},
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
    EXPECT_EQ(modem.SetErrorMode(0), 0);
    EXPECT_EQ(modem.EnterPin("9999"), kCardNotOk);
    EXPECT_EQ(modem.GetPinLockState(), kCardBadAnswer);  // "ERROR" is no lock state
}

TEST(CardModem, EchoArrivingAloneIsSkipped) {
    // The answer comes well after the echo, so the echo is a burst of its own even on a loaded
    // machine (an echo in the same burst as the answer would be taken for the answer).
    CardSimProcess card({"--fault", "late=300"});
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(card.link()), 0);
    // No initialisation: the card still echoes, and the echo comes in its own burst.
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
}

TEST(CardModem, CodesThatWouldChangeTheCommandAreRefused) {
    CardSimProcess card({"--lock", "on"});
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.EnterPin("0000\"\rAT+CLCK=\"SC\",0,\"0000"), kCardBadAnswer);
    const std::string apn = "a\"pn";
    EXPECT_EQ(modem.WriteContext(1, &apn), kCardBadAnswer);
    EXPECT_EQ(modem.GetPinStatus(), kSimPinRequired);
}

TEST(CardModem, SilenceTimesOutWithReopenBetweenAttempts) {
    CardSimProcess card({"--fault", "silent=ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), kEngineTimeout);
    EXPECT_TRUE(modem.IsOpen());  // reopened after each failed attempt but the last
    std::string text;
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
    EXPECT_EQ(modem.GetIdentity0(text), kCardNoAnswer);
}

TEST(CardModem, PortClosedBehindTheEngineIsReopened) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    EXPECT_EQ(modem.ClosePort(), 0);
    EXPECT_FALSE(modem.IsOpen());
    std::string text;
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_TRUE(modem.IsOpen());
    EXPECT_EQ(text, "ZR5KA");
}

TEST(CardModem, PortGoneForGoodFailsWithSix) {
    CardSimProcess card;
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("remove"), 0);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), kEngineSendFailed);
    EXPECT_FALSE(modem.IsOpen());
    // Now closed: the very first send fails, no attempt is made.
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), kEngineSendFailed);
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), kCardNoAnswer);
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
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 3), kEngineSendFailed);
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
    std::string text;
    // The first attempt meets the dead port; the reopen finds the new one (echo on again).
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
}

TEST(CardModem, PortClosingAfterCommands) {
    CardSimProcess card({"--fault", "close-after=3"});
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    Prepare(modem, card.link());
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);  // the third command is still answered
    for (int i = 0; i < 1000 && card.Present(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(card.Present());
    EXPECT_EQ(modem.GetIdentity1(text), kCardNoAnswer);
}

TEST(CardModem, AnswerSplitInTwoBurstsIsJoined) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("fault split=200"), 0);
    std::string text = "untouched";
    EXPECT_EQ(modem.GetIdentity0(text), 0);  // "\r\nVOLANT", then the rest with the final OK
    EXPECT_EQ(text, "VOLANTE");
    ASSERT_EQ(card.Control("fault clear"), 0);
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
}

TEST(CardModem, LateAnswerWithinTheTimeout) {
    CardSimProcess card({"--fault", "late=300"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
}

TEST(CardModem, UnsolicitedLines) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    // A line that comes between commands is dropped before the next one.
    ASSERT_EQ(card.Control("send +CREG: 1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
    // A line in front of the answer is taken out of it.
    ASSERT_EQ(card.Control("fault unsolicited=+CREG: 1"), 0);
    EXPECT_EQ(modem.GetPinStatus(), kSimReady);
}

TEST(CardModem, FloodOfGarbageEndsWithACodeAndTheEngineRecovers) {
    CardSimProcess card;
    CCardModem modem;
    Prepare(modem, card.link());
    ASSERT_EQ(card.Control("fault garbage=4000000"), 0);
    std::string text;
    const int result = modem.GetIdentity0(text);
    EXPECT_NE(result, 0);
    EXPECT_LE(text.size(), CCardModem::kMaxResponse);
    ASSERT_EQ(card.Control("fault clear"), 0);
    // Until the flood has passed, commands fail with a code; then they work again.
    int ok = -1;
    for (int i = 0; i < 300 && ok != 0; ++i) {
        ok = modem.GetIdentity1(text);
        if (ok != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(text, "ZR5KA");
}

TEST(CardModem, LockedByAnotherOpenerDoesNotOpen) {
    CardSimProcess card;
    CCardModem first;
    ASSERT_EQ(first.OpenPort(card.link()), 0);
    CCardModem second;
    second.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(second.OpenPort(card.link()), kSerialOpenFailed);
    EXPECT_EQ(first.ClosePort(), 0);
    EXPECT_EQ(second.OpenPort(card.link()), 0);
}

TEST(CardModem, CommandOnANeverOpenedModem) {
    CCardModem modem;
    modem.SetOpenRetryDelay(kShortRetryMs);
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), kCardNoAnswer);
    std::string response;
    EXPECT_EQ(modem.CollectResponse(response, 10, true), kEngineTimeout);
}

// What a good card answers to the set, and the same through each way real modems deliver it.
struct SetAnswers {
    std::string identity0, identity1, version, number;
    int pinStatus = 0, retries = -1, lockState = 0, level = -1, numberType = -1;
    std::array<std::string, kContextSlots> slots;
};

SetAnswers AskTheWholeSet(CCardModem& modem) {
    SetAnswers a;
    EXPECT_EQ(modem.GetIdentity0(a.identity0), 0);
    EXPECT_EQ(modem.GetIdentity1(a.identity1), 0);
    a.pinStatus = modem.GetPinStatus();
    EXPECT_EQ(modem.GetPinRetryCount(a.retries), 0);
    a.lockState = modem.GetPinLockState();
    EXPECT_EQ(modem.GetSignalLevel(a.level), 0);
    EXPECT_EQ(modem.GetPhoneNumber(a.number, a.numberType), 0);
    EXPECT_EQ(modem.GetSoftwareVersion(a.version), 0);
    EXPECT_EQ(modem.ReadContextList(a.slots), 0);
    return a;
}

TEST(CardModem, TheWholeSetThroughEveryWayOfDelivery) {
    const std::vector<std::string> card = {"--number", "09012345678", "--signal", "2",
                                           "--context", "1=apn.one", "--context", "2=apn.two"};
    SetAnswers good;
    {
        CardSimProcess plain(card);
        CCardModem modem;
        Prepare(modem, plain.link());
        good = AskTheWholeSet(modem);
    }
    ASSERT_EQ(good.identity0, "VOLANTE");
    ASSERT_EQ(good.slots[1], "apn.two");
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
        EXPECT_EQ(got.numberType, good.numberType) << name;
        EXPECT_EQ(got.version, good.version) << name;
        EXPECT_EQ(got.slots, good.slots) << name;
    }
}

TEST(CardModem, LateAnswerAfterTheTimeoutIsNeverTakenForTheNextCommand) {
    CardSimProcess card({"--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 1), kEngineTimeout);
    // The card answers ATI0 after 1 s: that answer must not become the model's.
    std::string text;
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
}

TEST(CardModem, LateAnswersOfTheCheckItselfAreDroppedWhereverTheyCome) {
    // ATI0 is answered after 1 s; so are the engine's checks sent meanwhile, one by one after
    // it. The checks time out too, and their answers come while ATI1 waits for its own.
    CardSimProcess card({"--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 300, 1), kEngineTimeout);
    EXPECT_EQ(modem.Transact("ATI1", response, 300, 2), kEngineTimeout);  // its checks time out
    std::string text;
    EXPECT_EQ(modem.GetIdentity1(text), 0);
    EXPECT_EQ(text, "ZR5KA");
    EXPECT_EQ(modem.GetSoftwareVersion(text), 0);
    EXPECT_EQ(text, "1.00.000");
}

TEST(CardModem, ResentCommandAnsweredTwiceLeavesNoAnswerBehind) {
    // ATI0 is answered after 1 s, past its time-out; the lines sent meanwhile are answered after
    // it. The answer to the first send comes while the engine waits for the second.
    CardSimProcess card({"--lock", "on", "--fault", "stall=1000,ATI0"});
    CCardModem modem;
    Prepare(modem, card.link());
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 800, 2), kEngineOk);
    EXPECT_NE(response.find("VOLANTE"), std::string::npos);
    EXPECT_EQ(modem.EnterPin("9999"), 0x4010);
    EXPECT_EQ(modem.GetPinStatus(), kSimPinRequired);
}

}  // namespace
