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
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    std::string response;
    EXPECT_EQ(modem.Transact("AT+CPIN?", response, 3000, 1), 0);
    EXPECT_EQ(response, "\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.GetPinStatus(), kSimReady);
}

TEST(EngineScript, EchoInTheSameBurstIsTakenForTheAnswer) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string& line) {
        return Bursts{line + "\r\n+CPIN: READY\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    // The engine relies on the initialisation having turned echo off.
    EXPECT_EQ(modem.GetPinStatus(), kCardBadAnswer);
}

TEST(EngineScript, AnswerInTwoBurstsGivesTheFirst) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string&) {
        return Bursts{"\r\nVOLANTE\r\n", "\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    std::string response;
    EXPECT_EQ(modem.Transact("ATI0", response, 3000, 1), 0);
    EXPECT_EQ(response, "\r\nVOLANTE\r\n");
}

TEST(EngineScript, StaleWakeUpCostsOneAttempt) {
    PtyPair pty;
    // The answer comes late ("" is a pause), so that only the stale wake-up can end the wait.
    ScriptedCard card(pty, [](const std::string&) {
        return Bursts{"", "\r\nVOLANTE\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    pty.Send("\r\n+CREG: 1\r\n");  // unsolicited, before any command
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string response;
    // The flush drops the line but not its wake-up: the collection finds nothing.
    EXPECT_EQ(modem.Transact("ATI0", response, 3000, 1), kEngineNoData);
    // With a second attempt (after a reopen) the answer comes through.
    std::string text;
    EXPECT_EQ(modem.GetIdentity0(text), 0);
    EXPECT_EQ(text, "VOLANTE");
}

TEST(EngineScript, OnlyOkThreeTimesGivesFive) {
    PtyPair pty;
    ScriptedCard card(pty, [](const std::string&) { return Bursts{"\r\nOK\r\n"}; });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    std::string text = "kept";
    EXPECT_EQ(modem.GetSoftwareVersion(text), kCardNoInfo);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(card.lines(), 3);
    EXPECT_EQ(modem.GetPinStatus(), kCardBadAnswer);
    EXPECT_EQ(card.lines(), 6);
}

TEST(EngineScript, SecondPassBringsTheInformation) {
    PtyPair pty;
    std::atomic<int> calls{0};
    ScriptedCard card(pty, [&](const std::string&) {
        return ++calls == 1 ? Bursts{"\r\nOK\r\n"} : Bursts{"\r\n+CLCK: 1\r\n\r\nOK\r\n"};
    });
    CCardModem modem;
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    EXPECT_EQ(modem.GetPinLockState(), kPinLockOn);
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
    ASSERT_EQ(modem.OpenPort(pty.path()), 0);
    EXPECT_EQ(modem.InitModem(), 0);
    EXPECT_EQ(modem.SetErrorMode(1), 0);
    EXPECT_EQ(modem.WriteContext(0), 0);
    EXPECT_EQ(modem.WriteContext(4), 0);
    EXPECT_EQ(modem.EnterPin("1234"), 0);
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(seen, (std::vector<std::string>{"ATE0Q0V1+CMEE=0\r", "AT+CMEE=1\r", "AT+CGDCONT=\r",
                                              "AT+CGDCONT=4\r", "AT+CPIN=\"1234\"\r"}));
}

}  // namespace
