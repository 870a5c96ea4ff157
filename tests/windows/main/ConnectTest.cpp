// Connect, disconnect and remove through the real main window against the virtual card, on
// this machine (the connection itself is tested end to end inside the test machine with PPP).
#include "windows/main/MainWindowFixture.h"

#include <cstdio>
#include <unistd.h>

#include "e2e/ChildProcess.h"
#include "platform/base/OleDate.h"

namespace {

void Pump(int ms) {
    QTest::qWait(ms);
}

// A dialog that the window ends by itself (the connecting dialog when the dial fails): wait.
std::function<void(QDialog&)> WaitForItsEnd() {
    return [](QDialog& d) {
        for (int i = 0; i < 600 && d.isVisible(); ++i) QTest::qWait(50);
    };
}

TEST_F(MainWindowTest, RemoveEjectsTheCardAndItsRemovalFollows) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    script.Box(IDS_REMOVE_CARD_CAPTION, IDS_REMOVE_CARD_TEXT, IDOK, MB_ICONINFORMATION);
    Ctl<QPushButton>(1019)->click();
    for (int i = 0; i < 200 && State() != NoCard; ++i) Pump(20);
    EXPECT_EQ(State(), NoCard);
}

TEST_F(MainWindowTest, RemoveWithoutACardIsRefused) {
    StartAgreeingCard();  // not announced as a device: nothing to eject
    ModalScript script;
    ASSERT_TRUE(Start());
    script.Box(IDS_REMOVE_FAILED_CAPTION, IDS_REMOVE_FAILED_TEXT, IDOK, MB_ICONWARNING);
    Ctl<QPushButton>(1019)->click();
    EXPECT_EQ(State(), Ready);
}

TEST_F(MainWindowTest, ConnectAsksThenReportsADialThatCannotWorkHere) {
    StartAgreeingCard({"--signal", "3"});
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                   ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDYES);
    // The dial cannot work here (no PPP peer answers): the RAS error is shown and nothing is
    // left running.
    // Without kernel PPP the dial is refused at its start; with it the failure ends the
    // connecting dialog.
    if (access("/dev/ppp", F_OK) == 0) script.Dialog(WaitForItsEnd());
    script.BoxCaption(IDS_DIAL_FAILED_CAPTION);
    Ctl<QPushButton>(1018)->click();
    for (int i = 0; i < 200 && State() == OwnConnection; ++i) Pump(50);
    EXPECT_NE(State(), OwnConnection);
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
    EXPECT_FALSE(app_->m_dialup.Dialing().IsConnected());
}

// An error of the dial after the connecting dialog was cancelled (the hang-up the cancel asked
// for has not run yet): reported as an abort, and the window is ready again.
TEST_F(MainWindowTest, DialErrorAfterTheCancelIsAnAbort) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    MainWindowTestSeam::SetState(Window(), OwnConnection);
    script.BoxText(IDS_DIAL_ABORTED_CAPTION, ResFormat(IDS_DIAL_ABORTED_TEXT, 678));
    Window().OnRasDialEvent(3, 678);
    EXPECT_EQ(State(), Ready);
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
    EXPECT_TRUE(Ctl<QPushButton>(1018)->isEnabled());
}

// The card goes while a connection is up: the window keeps the connection until its end is
// reported, then shows the lost line and the result, and that the card is gone.
TEST_F(MainWindowTest, CardGoneWhileConnectedEndsWithTheConnection) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    MainWindowTestSeam::SetState(Window(), OwnConnection);
    Window().OnCardPresence(0);
    EXPECT_EQ(State(), OwnConnection);
    script.Box(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST, IDOK, MB_ICONWARNING);
    script.Dialog([](QDialog& d) { Control<QPushButton>(&d, 1)->click(); });
    Window().OnConnectionChange({ConnectionEvent::Down, {}});
    EXPECT_EQ(State(), NoCard);
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
}

// A connection hung up just before the window closes is recorded once, whether the monitor's
// report of its end still waits in the queue or never came.
TEST_F(MainWindowTest, ClosingRecordsAConnectionWhoseEndWasNotReportedYet) {
    for (const bool reportQueued : {true, false}) {
        SCOPED_TRACE(reportQueued ? "report queued" : "no report");
        StartAgreeingCard();
        {
            ModalScript script;
            ASSERT_TRUE(Start());
            CUtilityDlg& w = Window();
            MainWindowTestSeam::SetState(w, OwnConnection);
            ConnectionSnapshot up;
            up.state = ConnectionState::Up;
            up.entry = "moera.example.jp";
            up.milliseconds = 61000;
            up.sent = 1000;
            up.received = 2000;
            w.OnConnectionChange({ConnectionEvent::Up, up});
            // What the disconnect did: the end time, the window ready again.
            app_->m_dialup.Usage().SetConnectionEnd(platform::COleDateTime::GetCurrentTime());
            MainWindowTestSeam::SetState(w, Ready);
            ConnectionSnapshot down = up;
            down.state = ConnectionState::Ended;
            down.end = platform::COleDateTime::GetCurrentTime();
            if (reportQueued)
                QMetaObject::invokeMethod(
                    &w,
                    [&w, down] {
                        w.OnConnectionChange({ConnectionEvent::Down, down});
                    },
                    Qt::QueuedConnection);
            w.close();
            Stop();
        }
        const std::string out =
            RunToEnd({std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli", "history"}, {});
        std::vector<std::string> rows;
        std::size_t pos = 0;
        for (std::size_t nl; (nl = out.find('\n', pos)) != std::string::npos; pos = nl + 1)
            if (out.compare(pos, 7, "result=") != 0) rows.push_back(out.substr(pos, nl - pos));
        ASSERT_EQ(rows.size(), 1u) << out;
        EXPECT_EQ(rows[0].rfind("moera.example.jp\t", 0), 0u) << rows[0];
        EXPECT_NE(rows[0].find("\t61\t1000\t2000\t"), std::string::npos) << rows[0];
        std::remove(paths_.mdb.c_str());
    }
}

TEST_F(MainWindowTest, LevelZeroRefusesToConnect) {
    StartAgreeingCard({"--signal", "0"});
    ModalScript script;
    ASSERT_TRUE(Start());
    script.Box(IDS_OUT_OF_SERVICE_CAPTION, IDS_OUT_OF_SERVICE_TEXT, IDOK, MB_ICONERROR);
    Ctl<QPushButton>(1018)->click();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->m_cardModem.IsOpen());
}

TEST_F(MainWindowTest, AnsweringNoStartsNothing) {
    StartAgreeingCard({"--signal", "2"});
    ModalScript script;
    ASSERT_TRUE(Start());
    script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                   ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDNO);
    Ctl<QPushButton>(1018)->click();
    EXPECT_EQ(State(), Ready);
}

}  // namespace
