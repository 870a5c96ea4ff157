// The utility against logind stood in by python-dbusmock on a system bus of the test's own:
// the delay and block inhibitors it holds and what it does with the card around a sleep.
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "LogindMock.h"
#include "MainWindowFixture.h"
#include "windows/kit/Menus.h"
#include "res/StringIds.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Standard error of this process, kept in a file while it lives.
class StderrCapture {
public:
    explicit StderrCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    std::string Text() {
        std::fflush(stderr);
        return Slurp(path_);
    }

private:
    std::string path_;
    int saved_ = -1;
};

// The card's line in its log: opened and closed by the utility, and the commands received.
std::vector<std::string> LineEvents(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line == "-- opened" || line == "-- closed" || line.rfind("< ", 0) == 0)
            out.push_back(line);
    return out;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PowerEventsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Logind().Ready()) << "dbus-daemon or python3-dbusmock's logind did not start";
        Logind().Reset();
        ASSERT_TRUE(LogindMock::WaitFor([] { return Logind().Count("sleep", "delay") == 0; }))
            << "an inhibitor of an earlier test is still held";
    }
    static LogindMock& Logind() { return LogindMock::Get(); }
    std::string LogPath() const { return root_.path() + "/card.log"; }
    void StartLoggedCard(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--log", LogPath()});
        StartAgreeingCard(std::move(args));
        logged_ = true;
    }
    bool WaitDelay(int n) {
        return LogindMock::WaitFor([n] { return Logind().Count("sleep", "delay") == n; });
    }
    bool WaitBlock(int n, std::string* why = nullptr) {
        return LogindMock::WaitFor(
            [n, why] { return Logind().Count("sleep", "block", why) == n; });
    }
    // Sleep and wake-up as logind announces them; the delay is let go only when the window is
    // ready, and the port is closed by then. The card notices a close a little later, so the
    // release is held (at most 5 s) until the card's log shows its line dropped: a line the
    // card still sees held when the release comes fails the test.
    void Sleep() {
        dropSeenAtRelease_ = false;
        releaseMark_ = 0;
        // logind counts the delay once it has answered; the utility holds it once that answer
        // has been read. A sleep in between lets a delay go that never was the utility's.
        ASSERT_TRUE(LogindMock::WaitFor(
            [this] { return app_->Power().Logind().HoldsSleepDelay(); }))
            << "the utility never got its sleep delay";
        const auto hold = QObject::connect(
            &app_->Power().Logind(), &CPowerEvents::sleepDelayReleasing, [this] {
                for (int i = 0; i < 500 && logged_ && !LineDropped(); ++i) ::usleep(10000);
                dropSeenAtRelease_ = !logged_ || LineDropped();
                releaseMark_ = Slurp(LogPath()).size();
            });
        Logind().EmitSleep(true);
        const bool released = WaitDelay(0);
        QObject::disconnect(hold);
        ASSERT_TRUE(released) << "the sleep delay was not let go";
        EXPECT_TRUE(dropSeenAtRelease_) << "the card's line was held when the sleep delay was let "
                                           "go:\n" << Slurp(LogPath());
        EXPECT_FALSE(app_->CardModem().IsOpen()) << "the port is open when the machine may sleep";
        EXPECT_TRUE(Card().State().m_bSuspending);
    }
    void Wake() {
        if (logged_) {
            EXPECT_EQ(LineSinceRelease(), std::vector<std::string>{})
                << "the card's line was used during the sleep";
        }
        Logind().EmitSleep(false);
        ASSERT_TRUE(WaitDelay(1)) << "no new sleep delay after the wake-up";
        EXPECT_FALSE(Card().State().m_bSuspending);
    }
    // The card's line dropped as its log shows it now: its last event a close.
    bool LineDropped() {
        const auto events = LineEvents(Slurp(LogPath()));
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->rfind("-- ", 0) == 0) return *e == "-- closed";
        return false;
    }
    std::vector<std::string> LineSinceRelease() { return LineEvents(LogSince(releaseMark_)); }
    // After a wake-up in Ready: the port opened once, to wake the card, and closed again.
    bool WaitOpenedOnceAfterTheRelease() {
        return LogindMock::WaitFor([this] {
            return LineSinceRelease() == std::vector<std::string>{"-- opened", "-- closed"};
        });
    }
    std::string LogSince(std::size_t mark) {
        const std::string log = Slurp(LogPath());
        return mark < log.size() ? log.substr(mark) : std::string();
    }
    const MainWindowState& S() { return Card().State(); }

    bool logged_ = false;
    bool dropSeenAtRelease_ = false;
    std::size_t releaseMark_ = 0;  // the card's log when the last sleep delay was let go
};

TEST_F(PowerEventsTest, DelaysHeldFromTheStartAndSleepInReadyLeavesThePortClosed) {
    StartLoggedCard();
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    ASSERT_TRUE(WaitDelay(1)) << "no sleep delay at start";
    EXPECT_EQ(Logind().Count("shutdown", "delay"), 1);
    EXPECT_EQ(Logind().Count("sleep", "block"), 0);
    Sleep();
    EXPECT_FALSE(S().m_bResumePending);
    Wake();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen()) << "opened once after the wake-up and closed again";
    EXPECT_TRUE(WaitOpenedOnceAfterTheRelease()) << LogSince(releaseMark_);
    // Closing the window lets logind's inhibitors go.
    Stop();
    EXPECT_TRUE(WaitDelay(0));
    EXPECT_TRUE(LogindMock::WaitFor([] { return Logind().Count("shutdown", "delay") == 0; }));
}

TEST_F(PowerEventsTest, SleepDuringTheSignalDisplayStopsItAndWakesInReady) {
    StartLoggedCard();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitDelay(1));
    Card().ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    ASSERT_TRUE(app_->CardModem().IsOpen());
    EXPECT_EQ(Logind().Count("sleep", "block"), 0) << "the signal display does not hold sleep off";
    Sleep();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(S().m_bResumePending);
    Wake();
    EXPECT_EQ(State(), Ready);
    EXPECT_TRUE(WaitOpenedOnceAfterTheRelease()) << LogSince(releaseMark_);
}

// A sleep forced during the PIN check dialog (the block is there, root sleeps anyway): the port
// closed first, after the wake-up opened and initialised again, and the dialog goes on.
TEST_F(PowerEventsTest, ForcedSleepDuringAPinDialogClosesThePortAndTheDialogGoesOn) {
    StartLoggedCard({"--pin", "1234"});
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    ASSERT_TRUE(WaitDelay(1));
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        std::string why;
        ASSERT_TRUE(WaitBlock(1, &why)) << "no block while the PIN command runs";
        EXPECT_EQ(QString::fromStdString(why), ResText(IDS_STANDBY_PIN_TEXT));
        ASSERT_TRUE(app_->CardModem().IsOpen());
        const std::size_t mark = Slurp(LogPath()).size();
        Sleep();
        EXPECT_TRUE(S().m_bResumePending);
        EXPECT_EQ(S().m_stateAtSuspend, Ready);
        EXPECT_EQ(LineEvents(LogSince(mark)), std::vector<std::string>{"-- closed"})
            << "the card was spoken to, or its line not dropped";
        Wake();
        EXPECT_TRUE(app_->CardModem().IsOpen()) << "the dialog's port is open again";
        auto woken = LineSinceRelease();
        woken.resize(std::min<std::size_t>(woken.size(), 2));
        EXPECT_EQ(woken, (std::vector<std::string>{"-- opened", "< ATE0Q0V1+CMEE=0"}))
            << "not opened and initialised again:\n" << LogSince(releaseMark_);
        EXPECT_EQ(State(), Ready);
        EXPECT_TRUE(d.isVisible());
        // The dialog goes on: PIN check on, with the PIN.
        Control<QRadioButton>(&d, 1025)->click();
        Control<QPushButton>(&d, 1)->click();
    }).Dialog(Pin("1234", "3 回"));
    app_->Commands().PinLock();
    EXPECT_TRUE(S().m_bPinLockOn) << "the command finished on the reopened port";
    EXPECT_TRUE(WaitBlock(0)) << "the block outlived the PIN command";
    EXPECT_EQ(Logind().Count("sleep", "delay"), 1);
}

TEST_F(PowerEventsTest, BlockHeldExactlyWhileThePinChangeRuns) {
    StartLoggedCard({"--pin", "1234", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1234", "3 回"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitDelay(1));
    EXPECT_EQ(Logind().Count("sleep", "block"), 0);
    script.Dialog([&](QDialog& d) {
        std::string why;
        EXPECT_TRUE(WaitBlock(1, &why));
        EXPECT_EQ(QString::fromStdString(why), ResText(IDS_STANDBY_PIN_TEXT));
        Control<QPushButton>(&d, 2)->click();
    });
    app_->Commands().PinChange();
    EXPECT_TRUE(WaitBlock(0));
}

// A card put in while the machine sleeps is brought up after the wake-up, PIN dialog and all.
TEST_F(PowerEventsTest, CardInsertedDuringSleepBroughtUpAfterWakeUp) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), NoCard);
    ASSERT_TRUE(WaitDelay(1));
    Sleep();
    card_ = std::make_unique<CardSimProcess>(
        Announced(root_.path() + "/dev", {"--pin", "1234", "--lock", "on"}));
    ASSERT_TRUE(LogindMock::WaitFor([&] { return S().m_bArrivalWhileSuspended; }))
        << "the arrival was not seen (or not held back) during sleep";
    EXPECT_EQ(State(), NoCard);
    ModalScript script;
    script.Dialog(Pin("1234", "3 回"));
    Wake();
    EXPECT_EQ(State(), Ready);
    EXPECT_TRUE(S().m_bPinLockOn);
}

// Bad signals: a wake-up without a sleep, a sleep announced twice. Each is said on standard
// error and changes nothing; the state kept at the first sleep survives the second.
TEST_F(PowerEventsTest, WakeUpWithoutSleepAndSleepTwiceAreSaidAndIgnored) {
    StderrCapture err(root_.path() + "/stderr");
    StartLoggedCard({"--pin", "1234"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitDelay(1));
    Logind().EmitSleep(false);
    ASSERT_TRUE(LogindMock::WaitFor([&] { return err.Text().find("without a sleep") != std::string::npos; }));
    EXPECT_EQ(Logind().Count("sleep", "delay"), 1) << "a second delay, or the first lost";
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        Sleep();
        ASSERT_TRUE(S().m_bResumePending);
        Logind().EmitSleep(true);
        ASSERT_TRUE(LogindMock::WaitFor([&] { return err.Text().find("sleep twice") != std::string::npos; }));
        EXPECT_TRUE(S().m_bResumePending) << "the second sleep forgot the open port";
        Wake();
        EXPECT_TRUE(app_->CardModem().IsOpen());
        Logind().EmitSleep(false);  // the wake-up twice
        ASSERT_TRUE(LogindMock::WaitFor([&] { return Occurrences(err.Text(), "without a sleep") == 2; }));
        EXPECT_EQ(Logind().Count("sleep", "delay"), 1);
        Control<QPushButton>(&d, 2)->click();
    });
    app_->Commands().PinLock();
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

// A logind that answers every Inhibit with an error, and one that answers nothing: the window
// runs as without logind, says why on standard error, and never waits for it.
TEST_F(PowerEventsTest, LogindAnsweringErrorsOrNothingCostsOnlyTheInhibitors) {
    struct Case {
        const char* name;
        const char* code;
        const char* said;
    } cases[] = {
        {"errors", "raise dbus.exceptions.DBusException('denied', name='org.freedesktop.DBus.Error.AccessDenied')",
         "gave no delay sleep inhibitor: denied"},
        {"nothing", "import time; time.sleep(7); ret = None", "gave no delay sleep inhibitor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StderrCapture err(root_.path() + "/stderr-" + c.name);
        Logind().Reset();
        Logind().Replace("Inhibit", "ssss", "h", c.code);
        StartLoggedCard();
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(Start());
        EXPECT_EQ(State(), Ready);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << "the start waited for logind";
        EXPECT_TRUE(LogindMock::WaitFor([&] { return err.Text().find(c.said) != std::string::npos; }, 12000))
            << err.Text();
        // The window goes on: the signal display runs.
        Card().ToggleSignalWatch();
        EXPECT_EQ(State(), SignalWatch);
        Card().ToggleSignalWatch();
        Stop();
        card_.reset();
        QTest::qWait(2500);  // the sleeping mock answers the last call before the next case
    }
}

}  // namespace

namespace {

// The dial-up settings sheet: sleep blocked with 241 (no port held) while it runs; a sleep
// forced anyway finds nothing to close, and the sheet goes on; the block ends with the sheet.
TEST_F(PowerEventsTest, BlockHeldWhileTheDialupSettingsRunAndAForcedSleepLeavesThemOpen) {
    StartLoggedCard();
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    ASSERT_TRUE(WaitDelay(1));
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        std::string why;
        ASSERT_TRUE(WaitBlock(1, &why)) << "no block while the dial-up settings run";
        EXPECT_EQ(QString::fromStdString(why), ResText(IDS_STANDBY_DIALUP_TEXT));
        Sleep();
        EXPECT_FALSE(S().m_bResumePending);
        Wake();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Logind().Count("sleep", "block"), 1) << "the block went with the sleep";
        d.reject();
    });
    MenuCommand(ID_SET_DIALUP);
    EXPECT_TRUE(WaitBlock(0)) << "the block outlived the sheet";
}

}  // namespace
