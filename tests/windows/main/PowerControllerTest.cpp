// The power controller without a window or a bus: logind's signals handed to it directly, the
// virtual card behind the card controller.
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <sstream>

#include "CardRig.h"
#include "platform/process/Pause.h"
#include "windows/main/PowerController.h"
#include "windows/main/PowerEvents.h"
#include "windows/main/QuitSignalWatch.h"

namespace {

using namespace std::chrono_literals;

// The card's line in its log: opened and closed by its user.
std::vector<std::string> LineEvents(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line == "-- opened" || line == "-- closed") out.push_back(line);
    return out;
}

class PowerControllerTest : public CardRig {
protected:
    std::string LogPath() const { return dir_.path() + "/card.log"; }
    void StartLoggedCard(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--log", LogPath()});
        StartCard(std::move(args));
    }
    PowerController& MakePower() {
        power_ = std::make_unique<PowerController>(
            logind_, *card_, connection_, quitSignals_, pause_,
            [this](bool everyRunningLoop) { loopsEnded_.push_back(everyRunningLoop); });
        return *power_;
    }
    std::vector<std::string> LineSince(std::size_t mark) {
        auto all = LineEvents(LogPath());
        return {all.begin() + std::min(mark, all.size()), all.end()};
    }
    void TearDown() override {
        power_.reset();
        CardRig::TearDown();
    }

    CPowerEvents logind_;  // not started but by Start, which finds no bus
    QuitSignalWatch quitSignals_{pause_};
    std::vector<bool> loopsEnded_;
    std::unique_ptr<PowerController> power_;
};

TEST_F(PowerControllerTest, SleepInReadyLeavesThePortClosedAndTheWakeUpOpensItOnce) {
    StartLoggedCard();
    StartedCard();
    MakePower();
    ASSERT_EQ(State(), Ready);
    Pump(200);
    const std::size_t mark = LineEvents(LogPath()).size();
    power_->OnSleepSignal(true);
    EXPECT_TRUE(card_->State().m_bSuspending);
    EXPECT_FALSE(card_->State().m_bResumePending);
    EXPECT_FALSE(modem_.IsOpen());
    power_->OnSleepSignal(false);
    EXPECT_FALSE(card_->State().m_bSuspending);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_TRUE(PumpUntil([&] {
        return LineSince(mark) == std::vector<std::string>{"-- opened", "-- closed"};
    })) << "the wake-up did not open the port once";
}

TEST_F(PowerControllerTest, SleepDuringTheSignalDisplayStopsIt) {
    StartCard();
    StartedCard();
    MakePower();
    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    power_->OnSleepSignal(true);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_FALSE(card_->State().m_bResumePending);
    power_->OnSleepSignal(false);
    EXPECT_EQ(State(), Ready);
}

// A port held open (a PIN dialog runs) is closed for the sleep and opened and initialised again
// after it, with the state it had.
TEST_F(PowerControllerTest, APortHeldOpenIsReopenedAfterTheSleep) {
    StartCard({"--pin", "1234"});
    StartedCard();
    MakePower();
    ASSERT_TRUE(card_->InitialiseCard());  // as a card command does before its dialog
    ASSERT_TRUE(modem_.IsOpen());
    power_->OnSleepSignal(true);
    EXPECT_TRUE(card_->State().m_bResumePending);
    EXPECT_EQ(card_->State().m_stateAtSuspend, Ready);
    EXPECT_FALSE(modem_.IsOpen());
    power_->OnSleepSignal(false);
    EXPECT_TRUE(modem_.IsOpen());
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(card_->State().m_bResumePending);
    EXPECT_TRUE(modem_.GetPinRetryCount().has_value()) << "the card was not initialised again";
}

TEST_F(PowerControllerTest, ACardArrivingDuringSleepIsBroughtUpAfterIt) {
    StartedCard();
    MakePower();
    ASSERT_EQ(State(), NoCard);
    power_->OnSleepSignal(true);
    StartCard({}, /*announced=*/true);
    ASSERT_TRUE(PumpUntil([&] { return card_->State().m_bArrivalWhileSuspended; }));
    EXPECT_EQ(State(), NoCard);
    power_->OnSleepSignal(false);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(card_->State().m_bArrivalWhileSuspended);
}

// Announced twice or woken without a sleep, logind changes nothing.
TEST_F(PowerControllerTest, ASecondSleepKeepsTheFirstsState) {
    StartCard();
    StartedCard();
    MakePower();
    ASSERT_TRUE(card_->InitialiseCard());
    power_->OnSleepSignal(false);  // a wake-up without a sleep
    EXPECT_TRUE(modem_.IsOpen());
    power_->OnSleepSignal(true);
    power_->OnSleepSignal(true);
    EXPECT_TRUE(card_->State().m_bResumePending) << "the second sleep forgot the open port";
    power_->OnSleepSignal(false);
    EXPECT_TRUE(modem_.IsOpen());
}

// logind's sleep that comes while a card exchange pauses is handled once it is over.
TEST_F(PowerControllerTest, ASleepSignalDuringAPauseWaitsForItsEnd) {
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
    StartCard();
    StartedCard();
    MakePower().Start();
    bool suspendedInPause = true;
    QTimer::singleShot(10ms, &logind_, [&] {
        Q_EMIT logind_.sleepSignal(true);
        suspendedInPause = card_->State().m_bSuspending;
    });
    platform::PauseFor(50ms);
    EXPECT_FALSE(suspendedInPause);
    EXPECT_FALSE(card_->State().m_bSuspending);
    EXPECT_TRUE(PumpUntil([&] { return card_->State().m_bSuspending; }, 1000));
}

// A quit signal that comes while a card exchange pauses ends the session once it is over.
TEST_F(PowerControllerTest, AQuitSignalDuringAPauseEndsTheSessionAfterIt) {
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
    StartCard();
    StartedCard();
    MakePower().Start();
    std::vector<std::string> callsInPause{"not looked at"};
    QTimer::singleShot(10ms, &logind_, [] { ::raise(SIGTERM); });
    QTimer::singleShot(60ms, &logind_, [&] { callsInPause = connection_.calls; });
    platform::PauseFor(100ms);
    EXPECT_EQ(callsInPause, std::vector<std::string>{}) << "the session ended inside the pause";
    EXPECT_TRUE(PumpUntil([&] { return connection_.calls.size() == 2; }, 3000));
    EXPECT_EQ(connection_.calls, (std::vector<std::string>{"end session", "close for quit"}));
    EXPECT_EQ(loopsEnded_, std::vector<bool>{true});
    EXPECT_FALSE(modem_.IsOpen());
}

// The end of the session: the connection is settled, the port closed, the window and the
// session channel told, every loop ended.
TEST_F(PowerControllerTest, ShutdownEndsTheSessionAndTheProgram) {
    StartCard();
    StartedCard();
    MakePower();
    card_->ToggleSignalWatch();
    ASSERT_TRUE(modem_.IsOpen());
    QSignalSpy ending(power_.get(), &PowerController::ending);
    power_->OnShutdownSignal(false);  // called off
    EXPECT_TRUE(connection_.calls.empty());
    EXPECT_EQ(ending.count(), 0);
    power_->OnShutdownSignal(true);
    EXPECT_EQ(connection_.calls, (std::vector<std::string>{"end session", "close for quit"}));
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_EQ(ending.count(), 1);
    EXPECT_EQ(loopsEnded_, std::vector<bool>{true}) << "a dialog's loop is left running";
}

TEST_F(PowerControllerTest, TheCloseCommandsEndLeavesThePortToItsOwner) {
    StartCard();
    StartedCard();
    MakePower();
    card_->ToggleSignalWatch();
    QSignalSpy ending(power_.get(), &PowerController::ending);
    power_->Quit();
    EXPECT_EQ(connection_.calls, std::vector<std::string>{"close for quit"});
    EXPECT_EQ(ending.count(), 1);
    EXPECT_EQ(loopsEnded_, std::vector<bool>{false}) << "the dialogs must close their own way";
    EXPECT_TRUE(modem_.IsOpen());
    card_->ToggleSignalWatch();
}

}  // namespace
