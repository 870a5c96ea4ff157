// The AT engine against a card the test plays byte for byte on a pseudo-terminal: the bursts
// and gaps of the answers are exactly those of the script.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardExpect.h"

using namespace cardlink;

namespace {

using Bursts = std::vector<std::string>;

// Answers every command line with the bursts the script gives, 150 ms apart (far more than the
// 1 ms that ends a burst, so each is a burst of its own).
class ScriptedCard {
public:
    ScriptedCard(PtyPair& pty, std::function<Bursts(const std::string& line)> script)
        : pty_(pty), script_(std::move(script)), thread_([this] { Run(); }) {}
    ~ScriptedCard() {
        stop_ = true;
        thread_.join();
    }
    int lines() const { return lines_; }

private:
    void Run() {
        while (!stop_) {
            const std::string line = pty_.ReceiveLine(50);
            if (line.empty()) continue;
            ++lines_;
            bool first = true;
            for (const auto& burst : script_(line)) {
                if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                first = false;
                pty_.Send(burst);
            }
        }
    }
    PtyPair& pty_;
    std::function<Bursts(const std::string&)> script_;
    std::atomic<bool> stop_{false};
    std::atomic<int> lines_{0};
    std::thread thread_;
};

TEST(EngineScript, EchoAloneThenTheAnswer) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string& line) {
        return Bursts{line, "\r\n+CPIN: READY\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    std::string response;
    EXPECT_EQ(modem.Transact("AT+CPIN?", response, 3000, 1), EngineResult::Ok);
    EXPECT_EQ(response, "\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.GetPinStatus(), SimState::Ready);
}

TEST(EngineScript, EchoInTheSameBurstIsTakenForTheAnswer) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string& line) {
        return Bursts{line + "\r\n+CPIN: READY\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    // The engine relies on the initialisation having turned echo off.
    EXPECT_EQ(modem.GetPinStatus(), Fails(CardErrorKind::BadAnswer));
}

TEST(EngineScript, AnswerInTwoBurstsIsJoined) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string&) {
        return Bursts{"\r\nVOLANTE\r\n", "\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 3000, 1), EngineResult::Ok);
    EXPECT_EQ(response, "\r\nVOLANTE\r\n\r\nOK\r\n");
    EXPECT_EQ(card.lines(), 1);
}

TEST(EngineScript, UnsolicitedLineBetweenCommandsCostsNothing) {
    PtyPair pty;
    // The answer comes late ("" is a pause), so that only the stale wake-up could end the wait.
    ScriptedCard card(pty, [](const std::string&) {
        return Bursts{"", "\r\nVOLANTE\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    pty.Send("\r\n+CREG: 1\r\n");  // unsolicited, before any command
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string response;
    // The flush drops the line; its wake-up finds nothing and the wait goes on to the answer.
    EXPECT_EQ(modem.Transact("ATI0", response, 3000, 1), EngineResult::Ok);
    EXPECT_EQ(response, "\r\nVOLANTE\r\n\r\nOK\r\n");
    EXPECT_EQ(card.lines(), 1);
}

TEST(EngineScript, OnlyOkThreeTimesGivesFive) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string&) { return Bursts{"\r\nOK\r\n"}; });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    EXPECT_EQ(modem.GetSoftwareVersion(), Fails(CardErrorKind::OnlyOk));  // and no text
    EXPECT_EQ(card.lines(), 3);
    EXPECT_EQ(modem.GetPinStatus(), Fails(CardErrorKind::BadAnswer));
    EXPECT_EQ(card.lines(), 6);
}

TEST(EngineScript, SecondPassBringsTheInformation) {
    PtyPair pty;
    std::atomic<int> calls{0};
    ScriptedCard card(pty, [&](const std::string&) {
        return ++calls == 1 ? Bursts{"\r\nOK\r\n"} : Bursts{"\r\n+CLCK: 1\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    EXPECT_EQ(modem.GetPinLockState(), PinLock::On);
    EXPECT_EQ(card.lines(), 2);
}

TEST(EngineScript, CommandsGoOutAsOneLineWithCarriageReturn) {
    PtyPair pty;
    std::vector<std::string> seen;
    std::mutex m;
    ScriptedCard card(pty, [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(line);
        return Bursts{"\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    EXPECT_EQ(modem.InitModem(), Accepted{});
    EXPECT_EQ(modem.SetErrorMode(1), Accepted{});
    EXPECT_EQ(modem.WriteContext(0), Accepted{});
    EXPECT_EQ(modem.WriteContext(4), Accepted{});
    EXPECT_EQ(modem.EnterPin("1234"), Accepted{});
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(seen, (std::vector<std::string>{"ATE0Q0V1+CMEE=0\r", "AT+CMEE=1\r", "AT+CGDCONT=\r",
                                              "AT+CGDCONT=4\r", "AT+CPIN=\"1234\"\r"}));
}

// Bad answers: each ends within its time-outs with a result code and a bounded answer.
TEST(EngineScript, BadAnswersEndInACodeWithinTheirTimeOuts) {
    struct Case {
        const char* name;
        Bursts bursts;  // the card's answer to every line, the engine's check included
        int attempts;
        EngineResult result;
        std::string response;  // checked when the size bound is 0
        std::size_t maxSize;
    } cases[] = {
        {"unsolicited lines only",
         {"\r\n+CREG: 1\r\n", "\r\nRING\r\n"},
         2,
         EngineResult::Timeout,
         "",
         0},
        {"final result never comes",
         {"\r\nVOLANTE\r\n"},
         1,
         EngineResult::Ok,
         "\r\nVOLANTE\r\n",
         0},
        {"a million bytes without a line end",
         {std::string(1000000, 'x')},
         1,
         EngineResult::Ok,
         "",
         CCardModem::kMaxResponse},
        {"NUL bytes",
         {std::string("\r\nVOL\0ANTE\r\n\r\nOK\r\n", 18)},
         1,
         EngineResult::Ok,
         std::string("\r\nVOL\0ANTE\r\n\r\nOK\r\n", 18),
         0},
        {"echo in front of the answer",
         {"ATI0\r\r\nVOLANTE\r\n\r\nOK\r\n"},
         1,
         EngineResult::Ok,
         "ATI0\r\r\nVOLANTE\r\n\r\nOK\r\n",
         0},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ScriptedCard card(pty, [&](const std::string&) { return c.bursts; });
        CCardModem modem;
        ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
        std::string response;
        EXPECT_EQ(modem.Transact("ATI0", response, 500, c.attempts), c.result) << c.name;
        if (c.maxSize == 0) {
            EXPECT_EQ(response, c.response) << c.name;
        } else {
            EXPECT_GT(response.size(), 0u) << c.name;
            EXPECT_LE(response.size(), c.maxSize) << c.name;
        }
    }
}

// A card that floods or babbles: each command ends within its time-outs with no answer (8) or
// an answer of an unexpected form (4), never as if the card had refused it (3) or agreed.
TEST(EngineScript, FloodsAndBabbleAreNoAnswerOrAnUnexpectedForm) {
    const std::string OK = "\r\nOK\r\n";
    const struct {
        const char* name;
        Bursts bursts;  // the card's answer to every line, the engine's check included
        CardErrorKind identity;
    } cases[] = {
        {"codes of unknown names in place of the answer",
         {"\r\n+XA: 1\r\n", "\r\n+XB: 2\r\n", "\r\n+XC: 3\r\n"},
         CardErrorKind::BadAnswer},
        {"a million bytes without a line end",
         {std::string(1000000, 'x')},
         CardErrorKind::BadAnswer},
        {"NUL bytes and noise without a final result",
         {std::string("\0\x01\xfe\r\n\x7f", 6)},
         CardErrorKind::BadAnswer},
        {"endless echoes", {"ATI0\r", "ATI0\r", "ATI0\r"}, CardErrorKind::BadAnswer},
        {"a bare OK where the identity should be", {OK}, CardErrorKind::BadAnswer},
        {"an empty line and OK", {"\r\n\r\n" + OK}, CardErrorKind::BadAnswer},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ScriptedCard card(pty, [&](const std::string&) { return c.bursts; });
        CCardModem modem;
        ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(modem.GetIdentity0(), Fails(c.identity)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12)) << c.name;
    }
}

// A card that answers OK to everything, a wrong PIN included: the state read that confirms the
// PIN is no state, so the PIN is not reported accepted; a flood of codes of unknown names in
// place of a prefixed answer is no answer.
TEST(EngineScript, OkToEverythingNeverConfirmsAPinAndUnknownCodesAreNoAnswer) {
    {
        PtyPair pty;
        ScriptedCard card(pty, [](const std::string& line) {
            if (line == "AT+CMEE?\r") return Bursts{"\r\n+CMEE: 1\r\n\r\nOK\r\n"};
            return Bursts{"\r\nOK\r\n"};
        });
        CCardModem modem;
        ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
        EXPECT_EQ(modem.EnterPinConfirmed("9999"), Fails(CardErrorKind::BadAnswer));
        EXPECT_EQ(modem.SetPinLockConfirmed(1, "9999"), Fails(CardErrorKind::BadAnswer));
    }
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string&) {
        return Bursts{"\r\n+XA: 1\r\n", "\r\n+XB: 2\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    EXPECT_EQ(modem.GetPinStatus(), Fails(CardErrorKind::NoAnswer));
}

TEST(EngineScript, EndlessUnsolicitedLinesNeitherFailNorHoldACommand) {
    PtyPair pty;
    std::atomic<bool> answer{false};
    ScriptedCard card(pty, [&](const std::string& line) {
        if (!answer) return Bursts{};
        if (line == "AT+CMEE?\r") return Bursts{"\r\n+CMEE: 1\r\n\r\nOK\r\n"};
        return Bursts{"\r\nVOLANTE\r\n\r\nOK\r\n"};
    });
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        while (!stop) {
            pty.Send("\r\n+CREG: 1\r\n\r\n+CGREG: 5\r\n");
            // Endless, yet paced as a card's line is: a flood faster than the port is read
            // fills the line's buffer, and the card's own answers then tear inside its lines.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), EngineResult::Ok);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 500, 2), EngineResult::Timeout);  // nothing but them
    EXPECT_EQ(response, "");
    answer = true;
    EXPECT_EQ(modem.GetIdentity0(), std::string("VOLANTE"));
    stop = true;
    flood.join();
}

}  // namespace
