// The connection controller without a widget: over the real dial-up parts (entry store and
// phonebook in a temporary data folder, the held connection, dialer and monitor, a real history
// file), with a view that writes down what it is asked to show and a card side that holds the
// window's state. The monitor's changes are told as the monitor tells them: its snapshot after
// the step, taken from a real held connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TempDir.h"
#include "common/DataPaths.h"
#include "common/UtilityConfig.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/CDialupManager.h"
#include "dialup/StubbornPppd.h"
#include "e2e/ChildProcess.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/process/Pause.h"
#include "usage/ForecastSettings.h"
#include "windows/rules/RoamingRules.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/ConnectionCardSide.h"
#include "windows/kit/EventLoopPause.h"
#include "windows/main/ConnectionController.h"
#include "windows/main/ConnectionView.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

// A handle of no process: no link, nothing to hang up.
constexpr platform::HRasConn kLinkHandle = 0x7FFFFFF0;
constexpr const char* kEntry = "mobile.quillon.ne.jp";

std::string Message(int caption, const QString& text) {
    return "message " + std::to_string(caption) + " " + text.toStdString();
}
std::string Message(int caption, int text) {
    return Message(caption, ResText(text));
}

// The view: each call the controller makes of it, in words; the dialogs return at once unless a
// test gives them something to do while they run.
class RecordingView : public ConnectionView {
public:
    std::vector<std::string> said;
    std::string chosen = kEntry;
    int answer = IDYES;
    QString lastDetail;
    bool connectTexts = false;
    std::function<int()> whileConnecting = [] { return IDCANCEL; };

    std::string ChosenEntry() const override { return chosen; }
    bool ChooseEntryAgain(const std::string& name) override { return name == chosen; }
    int ShowMessage(int captionId, int textId, unsigned) override {
        said.push_back(Message(captionId, textId));
        return answer;
    }
    RoamingAnswer roamingAnswer{true, false};
    RoamingAnswer AskRoamingDial(const std::string& entry) override {
        said.push_back("roaming question " + entry);
        return roamingAnswer;
    }
    int ShowTextMessage(int captionId, const QString& text, unsigned) override {
        said.push_back(Message(captionId, text));
        return answer;
    }
    void ShowDetailedMessage(int captionId, const QString& text, const QString& detail,
                             unsigned) override {
        said.push_back(Message(captionId, text));
        lastDetail = detail;
    }
    void ShowCommError() override { said.push_back("communication error"); }
    void BringToFront() override {}
    int RunConnecting() override {
        said.push_back("connecting");
        connectingShown = true;
        const int result = whileConnecting();
        connectingShown = false;
        return result;
    }
    bool ConnectingShown() const override { return connectingShown; }
    void SetConnectingText(const QString& text) override {
        said.push_back("connecting text " + text.toStdString());
    }
    void FinishConnecting() override { said.push_back("connecting ends: connected"); }
    void CancelConnecting() override { said.push_back("connecting ends: cancelled"); }
    void RunDisconnecting() override { said.push_back("disconnecting"); }
    bool DisconnectingShown() const override { return false; }
    void FinishDisconnecting() override { said.push_back("disconnecting ends"); }
    void ShowResult(bool includeRunning) override {
        said.push_back(includeRunning ? "result with the connection" : "result as recorded");
    }
    bool StatusShown() const override { return false; }
    void RefreshStatus() override {}
    void CloseStatus() override {}
    void SetConnectTexts(bool connected) override { connectTexts = connected; }
    void SetConnectButtonEnabled(bool) override {}
    void EnableCommandButtons() override { said.push_back("buttons usable"); }
    void ShowFigures(const std::string& entry, const std::string& time,
                     const std::string& volume) override {
        figures = entry + " " + time + " " + volume;
    }
    bool WindowShown() const override { return windowShown; }
    bool IsMinimised() const override { return false; }
    void PutAwayInTray() override { said.push_back("to the tray"); }
    void HideAway() override {}
    void ShowConnectedInTray(const std::string&) override {}
    void ShowConnectionEnded() override { said.push_back("tray: ended"); }
    void ShowConnectionTip(const std::string& tip) override { lastTip = tip; }
    void ShowForecastLine(const std::string& line) override { forecastLine = line; }
    void ShowDefaultTip() override {}

    bool connectingShown = false;
    bool windowShown = true;
    std::string figures;
    std::string lastTip;
    std::string forecastLine;
};

// The card side: the window's state, the card ready and agreeing unless a test says otherwise.
class CardSide : public ConnectionCardSide {
public:
    MainWindowState state;
    bool cardGone = false;
    int portCloses = 0;

    const MainWindowState& State() const override { return state; }
    void SetState(std::int32_t s) override { state.m_state = s; }
    void SetStateBeforeConnection(std::int32_t s) override { state.m_stateBeforeConnection = s; }
    void SetDialupUsable(bool usable) override { state.m_bDialupUsable = usable; }
    void SetAntennaLevel(int level) override { state.m_antennaLevel = level; }
    bool InitialiseCard() override { return true; }
    bool CheckApnSync() override { return true; }
    void ClosePort() override { ++portCloses; }
    cardlink::CardOutcome<int> ReadSignalLevel() override { return 3; }
    cardlink::Registration registration = cardlink::Registration::Home;
    cardlink::Registration ReadRegistration() override { return registration; }
    void ToggleSignalWatch() override { state.m_state = Ready; }
    void UpdateControls() override {}
    void RefreshStateDisplay(bool) override {}
    void RefillEntryCombo(int) override {}
    bool TakeCardGoneWhileConnected() override {
        const bool gone = cardGone;
        cardGone = false;
        return gone;
    }
};

class ConnectionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZR5KA_COMMON_APPDATA", dir_.path().c_str(), 1);
        paths_ = CurrentDataPaths();
        PrepareDataFolder(paths_);
        store_.Initialize(paths_.dat.c_str(), paths_.pbk.c_str(), "VOLANTE ZR5KA Modem");
        ASSERT_EQ(usage_.HistoryDb.Open(paths_.mdb, std::string(ZR5KA_BUILD_PASSPHRASE)),
                  HistoryResult::Ok);
        card_.state.m_state = Ready;
    }
    void TearDown() override {
        controller_.StopMonitor();
        EXPECT_EQ(usage_.HistoryDb.Close(), HistoryResult::Ok);
    }

    // A connection over the card's modem as the monitor finds and counts it, and the change it
    // tells.
    void ComeUp(const char* entry, std::uint32_t sent, std::uint32_t received, std::uint32_t ms) {
        platform::RasConn found;
        found.handle = kLinkHandle;
        found.entryName = entry;
        found.deviceName = "VOLANTE ZR5KA Modem";
        held_.Adopt(found, platform::LocalNow());
        platform::RasStats counters;
        counters.bytesSent = sent;
        counters.bytesReceived = received;
        counters.connectMilliseconds = ms;
        held_.Count(counters, platform::LocalNow());
        controller_.OnConnectionChange({ConnectionEvent::Up, held_.Snapshot()});
    }
    ConnectionChange Ended() {
        held_.MarkEnded(platform::LocalNow());
        return {ConnectionEvent::Down, held_.Snapshot()};
    }

    // The history as the command line lists it, one line a row.
    std::vector<std::string> HistoryRows() {
        const std::string out =
            RunToEnd({std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli", "history"}, {});
        std::vector<std::string> rows;
        std::size_t pos = 0;
        for (std::size_t nl; (nl = out.find('\n', pos)) != std::string::npos; pos = nl + 1)
            if (out.compare(pos, 7, "result=") != 0) rows.push_back(out.substr(pos, nl - pos));
        return rows;
    }
    std::size_t JournalRows() {
        std::vector<RunningConnection> rows;
        EXPECT_EQ(usage_.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
        return rows.size();
    }

    TempDir dir_;
    DataPaths paths_;
    EntryStore store_;
    HeldConnection held_;
    Dialer dialer_{store_, held_};
    ConnectionMonitor monitor_{held_};
    CUsageAccount usage_;
    CUtilityConfig config_;
    RecordingView view_;
    CardSide card_;
    EventLoopPause pause_;
    ConnectionController controller_{
        {dialer_, monitor_, store_.Book(), usage_}, config_, view_, card_, pause_};
};

// An error of the dial: while the connecting dialog runs, it is ended and the failure shown;
// after it was cancelled (the hang-up the cancel asked for has not run yet), it is an abort.
// Either way the window is ready again.
TEST_F(ConnectionControllerTest, ADialErrorIsAFailureWhileConnectingElseAnAbort) {
    struct Case {
        const char* name;
        bool connecting;
        int caption;
        int text;
    };
    const Case cases[] = {
        {"the connecting dialog runs", true, IDS_DIAL_FAILED_CAPTION, IDS_DIAL_FAILED_TEXT},
        {"after the cancel", false, IDS_DIAL_ABORTED_CAPTION, IDS_DIAL_ABORTED_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.said.clear();
        card_.state.m_state = OwnConnection;
        view_.connectTexts = true;
        view_.connectingShown = c.connecting;
        controller_.OnDialProgress(
            {platform::DialStep::DeviceConnected, platform::RasResult::NoAnswer});
        EXPECT_THAT(view_.said, Contains(Message(c.caption, ResFormat(c.text, 678))));
        EXPECT_EQ(c.connecting, std::count(view_.said.begin(), view_.said.end(),
                                           "connecting ends: cancelled") == 1);
        EXPECT_THAT(view_.said, Contains("buttons usable"));
        EXPECT_THAT(view_.said, Not(Contains("result with the connection")));
        EXPECT_EQ(card_.state.m_state, Ready);
        EXPECT_FALSE(view_.connectTexts);
    }
}

// The card goes while a connection is up: the connection is kept until its end is reported,
// then the lost line and the result are shown, and that the card is gone.
TEST_F(ConnectionControllerTest, CardGoneWhileConnectedEndsWithTheConnection) {
    card_.state.m_state = OwnConnection;
    ComeUp(kEntry, 10, 20, 30000);
    card_.cardGone = true;
    EXPECT_EQ(card_.state.m_state, OwnConnection);
    controller_.OnConnectionChange(Ended());
    EXPECT_THAT(view_.said, Contains(Message(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST)));
    EXPECT_THAT(view_.said, Contains("result as recorded"));
    EXPECT_EQ(card_.state.m_state, NoCard);
    EXPECT_FALSE(view_.connectTexts);
    EXPECT_EQ(HistoryRows().size(), 1u);
}

// A connection hung up just before the window closes is recorded once, whether the monitor's
// report of its end still waits in the queue or never came.
TEST_F(ConnectionControllerTest, ClosingRecordsAConnectionWhoseEndWasNotReportedYet) {
    for (const bool reportQueued : {true, false}) {
        SCOPED_TRACE(reportQueued ? "report queued" : "no report");
        ASSERT_EQ(usage_.HistoryDb.DeleteAll(), HistoryResult::Ok);
        card_.state.m_state = OwnConnection;
        ComeUp("moera.example.jp", 1000, 2000, 61000);
        // The disconnect: the end time, the window ready again.
        controller_.EndConnection({.noResultDialog = true});
        EXPECT_EQ(card_.state.m_state, Ready);
        if (reportQueued) {
            const ConnectionChange down = Ended();
            QMetaObject::invokeMethod(
                &controller_, [this, down] { controller_.OnConnectionChange(down); },
                Qt::QueuedConnection);
        }
        controller_.StopMonitor();
        controller_.RecordEndedConnection();
        const auto rows = HistoryRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].rfind("moera.example.jp\t", 0), 0u) << rows[0];
        EXPECT_NE(rows[0].find("\t61\t1000\t2000\t"), std::string::npos) << rows[0];
        QCoreApplication::processEvents();  // nothing more is recorded later
        EXPECT_EQ(HistoryRows().size(), 1u);
    }
}

// Another program's connection is shown and recorded, but kept in no journal (its program
// records it); the utility's own is journaled until its end. Either way it is recorded once.
TEST_F(ConnectionControllerTest, AConnectionIsShownRecordedAndJournaledWhenItIsOurs) {
    struct Case {
        const char* name;
        std::int32_t before;
        std::int32_t whileUp;
        std::size_t journalRows;
        bool lostLine;  // told the line was lost, with the result
    };
    const Case cases[] = {
        {"another program's", Ready, ForeignConnection, 0, false},
        {"our own", OwnConnection, OwnConnection, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(usage_.HistoryDb.DeleteAll(), HistoryResult::Ok);
        view_.said.clear();
        card_.state.m_state = c.before;
        ComeUp(kEntry, 100, 200, 5000);
        EXPECT_EQ(card_.state.m_state, c.whileUp);
        EXPECT_TRUE(view_.connectTexts || c.before == OwnConnection);
        EXPECT_TRUE(controller_.RefreshTimerRunning());
        EXPECT_EQ(view_.figures, std::string(kEntry) + " 00:00:05 0 kBytes");
        EXPECT_EQ(JournalRows(), c.journalRows);
        controller_.OnConnectionChange(Ended());
        EXPECT_FALSE(controller_.RefreshTimerRunning());
        EXPECT_EQ(card_.state.m_state, Ready);
        EXPECT_FALSE(view_.connectTexts);
        EXPECT_EQ(c.lostLine, std::count(view_.said.begin(), view_.said.end(),
                                         Message(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST)) == 1);
        EXPECT_EQ(JournalRows(), 0u);
        const auto rows = HistoryRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0].find("\t5\t100\t200\t"), std::string::npos) << rows[0];
    }
}

// A history that cannot be used: the connection that ends unrecorded is said, with the cause.
TEST_F(ConnectionControllerTest, AConnectionThatCannotBeRecordedIsSaid) {
    ASSERT_EQ(usage_.HistoryDb.Close(), HistoryResult::Ok);
    {
        std::ofstream garbage(paths_.mdb, std::ios::binary | std::ios::trunc);
        garbage << std::string(4096, 'x');
    }
    ASSERT_EQ(usage_.HistoryDb.Open(paths_.mdb, std::string(ZR5KA_BUILD_PASSPHRASE)),
              HistoryResult::NotHistory);
    ComeUp(kEntry, 100, 200, 5000);
    controller_.OnConnectionChange(Ended());
    EXPECT_EQ(std::count(view_.said.begin(), view_.said.end(),
                         Message(IDS_HISTORY_CAPTION, IDS_HISTORY_FOREIGN_TEXT)),
              1);
}

// The dial starts a moment after the port was closed, on a timer: the thread is free meanwhile.
// A dial refused at its start (here no card's modem has a port) is then reported with the
// layer's number, and the card is in error.
TEST_F(ConnectionControllerTest, TheDialStartsAfterThePortsPauseAndItsRefusalIsShown) {
    ASSERT_EQ(store_.CreateEntry(0, kEntry, "qw", "qw", "*99***1#"), DialupCode::Success);
    QElapsedTimer clock;
    clock.start();
    controller_.Dial(kEntry);
    EXPECT_EQ(card_.state.m_state, OwnConnection);
    EXPECT_EQ(card_.portCloses, 1);
    EXPECT_TRUE(view_.said.empty()) << "nothing dialled yet";
    const std::string refused =
        Message(IDS_DIAL_FAILED_CAPTION,
                ResFormat(IDS_DIAL_FAILED_TEXT, 633));  // the port is not available
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::count(view_.said.begin(), view_.said.end(), refused) == 1; }, 5000))
        << ::testing::PrintToString(view_.said);
    EXPECT_GE(clock.elapsed(), ConnectionController::kPortFreeWait.count());
    EXPECT_TRUE(view_.lastDetail.isEmpty()) << "only a pppd that could not start has a cause";
    EXPECT_EQ(card_.state.m_state, CardError);
    EXPECT_THAT(view_.said, Not(Contains("connecting")));
}

// Disconnecting while the port is being freed for a dial: nothing is dialled.
TEST_F(ConnectionControllerTest, ADisconnectBeforeTheDialStartsDialsNothing) {
    ASSERT_EQ(store_.CreateEntry(0, kEntry, "qw", "qw", "*99***1#"), DialupCode::Success);
    controller_.Dial(kEntry);
    controller_.ConnectCommand();  // no connection up yet: ended without a question
    EXPECT_EQ(card_.state.m_state, Ready);
    QTest::qWait(3 * static_cast<int>(ConnectionController::kPortFreeWait.count()));
    EXPECT_EQ(card_.state.m_state, Ready);
    EXPECT_THAT(
        view_.said,
        Not(Contains(Message(IDS_DIAL_FAILED_CAPTION, ResFormat(IDS_DIAL_FAILED_TEXT, 633)))));
    EXPECT_EQ(held_.Snapshot().entry, "") << "no dial began";
}

// A hang-up that waits lets the thread's events go on (as the windows' pause does): what the
// monitor tells meanwhile is handled after it, in order, as after a blocking wait. The line's end
// found the connection already ended by the window: it is recorded, and no lost line is shown.
TEST_F(ConnectionControllerTest, WhatArrivesDuringAWaitingHangUpIsHandledAfterIt) {
    platform::PauseInstaller eventsGoOn([](std::chrono::milliseconds d) {
        QEventLoop loop;
        QTimer::singleShot(d, &loop, &QEventLoop::quit);
        loop.exec();
    });
    StubbornPppd pppd;
    ASSERT_NE(pppd.Handle(), 0u);
    card_.state.m_state = OwnConnection;
    held_.SetHandle(pppd.Handle());
    ComeUp(kEntry, 1, 2, 3000);
    const ConnectionChange down = Ended();
    QMetaObject::invokeMethod(
        &controller_, [this, down] { controller_.OnConnectionChange(down); }, Qt::QueuedConnection);
    QTimer::singleShot(300, [&pppd] { pppd.End(); });  // the hang-up ends then
    controller_.EndConnection({.noResultDialog = true});
    EXPECT_EQ(card_.state.m_state, Ready);
    EXPECT_TRUE(HistoryRows().empty()) << "the line's end waits for the hang-up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return HistoryRows().size() == 1; }, 5000));
    EXPECT_THAT(view_.said, Not(Contains(Message(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST))));
    EXPECT_EQ(card_.state.m_state, Ready);
}

// The dial's progress reaches the connecting dialog in words; connected, the dialog is ended.
TEST_F(ConnectionControllerTest, ProgressTextsReachTheConnectingDialogUntilConnected) {
    card_.state.m_state = OwnConnection;
    view_.windowShown = true;
    view_.connectingShown = true;
    for (platform::DialStep step :
         {platform::DialStep::OpenPort, platform::DialStep::ConnectDevice,
          platform::DialStep::DeviceConnected, platform::DialStep::Authenticate,
          platform::DialStep::Authenticated, platform::DialStep::Connected})
        controller_.OnDialProgress({step, platform::RasResult::Success});
    EXPECT_THAT(view_.said,
                ::testing::ElementsAre(
                    "connecting text " + ResText(IDS_DIAL_OPEN_PORT).toStdString(),
                    "connecting text " + ResText(IDS_DIAL_CONNECT_DEVICE).toStdString(),
                    "connecting text " + ResText(IDS_DIAL_DEVICE_CONNECTED).toStdString(),
                    "connecting text " + ResText(IDS_DIAL_AUTHENTICATE).toStdString(),
                    "connecting text " + ResText(IDS_DIAL_AUTHENTICATED).toStdString(),
                    "connecting text " + ResText(IDS_DIAL_CONNECTED).toStdString(),
                    "connecting ends: connected"));
}

}  // namespace

namespace {

// The early warning while connected: the plan's notice comes at 8,192,000 bytes; a connection
// one byte short of it reaches it within seconds at its pace, well within the chosen day. It is
// said once a period, also after a restart (a new controller over the same settings file); the
// window's tip of the volume and the tray's tip away from the window carry the forecast's line.
TEST_F(ConnectionControllerTest, TheEarlyWarningComesOnceAPeriodAndTheTipHasTheForecast) {
    ChargeSettings& s = usage_;
    s.ChargeType = 3;
    s.PacketCharge2 = 0.05;
    s.FreePackets = 20000;
    s.FreeCall1 = 1000;
    s.MaxCharge2 = 5000;
    s.NoticeCharge = 4000;
    s.NoticeRatio = 80;
    usage_.RecomputePlan();
    ASSERT_EQ(usage_.NoticeBytes, 8192000);
    ASSERT_TRUE(SaveEarlyWarningDays(paths_.ini, 1));
    controller_.UseSettingsFile(paths_.ini);
    view_.windowShown = false;
    const auto warnings = [this] {
        return std::count_if(view_.said.begin(), view_.said.end(), [](const std::string& m) {
            return m.rfind(Message(IDS_EARLY_WARNING_CAPTION, QString()), 0) == 0;
        });
    };
    // A short name leaves the tray's 127 bytes room for the forecast's short line.
    ComeUp("apn.jp", 4000000, 4191999, 60000);
    EXPECT_EQ(warnings(), 1);
    controller_.OnConnectionChange({ConnectionEvent::Up, held_.Snapshot()});  // refreshed again
    EXPECT_EQ(warnings(), 1);
    EXPECT_NE(view_.lastTip.find("\n予測 "), std::string::npos) << view_.lastTip;
    EXPECT_EQ(view_.forecastLine.rfind("予測 ", 0), 0u) << view_.forecastLine;
    EXPECT_FALSE(LoadForecastSettings(paths_.ini).warnedPeriod.empty());

    ConnectionController restarted{
        {dialer_, monitor_, store_.Book(), usage_}, config_, view_, card_, pause_};
    restarted.UseSettingsFile(paths_.ini);
    restarted.OnConnectionChange({ConnectionEvent::Up, held_.Snapshot()});
    EXPECT_EQ(warnings(), 1);
    restarted.OnConnectionChange(Ended());
    EXPECT_EQ(view_.forecastLine, "");  // the window's tip goes with the connection
    restarted.StopMonitor();
}

}  // namespace

namespace {

// Connecting while the card says roaming asks first; a No dials nothing, "do not ask again"
// turns the question off in the settings file; a dial made while roaming marks its record (the
// account carries the mark from the dial's start), one made at home does not.
TEST_F(ConnectionControllerTest, RoamingAsksFirstAndMarksTheConnection) {
    ASSERT_EQ(store_.CreateEntry(0, kEntry, "qw", "qw", "*99***1#"), DialupCode::Success);
    controller_.UseSettingsFile(paths_.ini);
    const std::string question = "roaming question " + std::string(kEntry);
    const std::string confirm = Message(
        IDS_CONNECT_CONFIRM_CAPTION, ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kEntry)));
    card_.registration = cardlink::Registration::Roaming;

    view_.roamingAnswer = {false, false};
    controller_.ConnectCommand();
    EXPECT_THAT(view_.said, Contains(question));
    EXPECT_THAT(view_.said, Not(Contains(confirm)));
    EXPECT_EQ(card_.state.m_state, Ready);
    EXPECT_TRUE(LoadAskWhileRoaming(paths_.ini));

    // Yes, and not again; the usual confirmation follows (No here).
    view_.said.clear();
    view_.roamingAnswer = {true, true};
    view_.answer = IDNO;
    controller_.ConnectCommand();
    EXPECT_THAT(view_.said, Contains(question));
    EXPECT_THAT(view_.said, Contains(confirm));
    EXPECT_FALSE(LoadAskWhileRoaming(paths_.ini));

    // Not asked any more; the dial goes ahead (and is refused: no card's modem has a port) with
    // the roaming mark on the account.
    view_.said.clear();
    view_.answer = IDYES;
    controller_.ConnectCommand();
    EXPECT_THAT(view_.said, Not(Contains(question)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card_.state.m_state == CardError; }, 5000))
        << ::testing::PrintToString(view_.said);
    EXPECT_TRUE(usage_.ConnectionRoaming);

    // At home: no question, no mark.
    ASSERT_TRUE(SaveAskWhileRoaming(paths_.ini, true));
    card_.state.m_state = Ready;
    card_.registration = cardlink::Registration::Home;
    view_.said.clear();
    controller_.ConnectCommand();
    EXPECT_THAT(view_.said, Not(Contains(question)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card_.state.m_state == CardError; }, 5000));
    EXPECT_FALSE(usage_.ConnectionRoaming);
}

}  // namespace
