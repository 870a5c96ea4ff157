// Connect, disconnect and remove through the real main window against the virtual card, on
// this machine (the connection itself is tested end to end inside the test machine with PPP;
// the connection controller's handling of the dial's and the monitor's events without a
// widget, in ConnectionControllerTest).
#include "windows/main/MainWindowFixture.h"

#include <unistd.h>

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
    EXPECT_FALSE(app_->Dialup().Dialing().IsConnected());
}

TEST_F(MainWindowTest, LevelZeroRefusesToConnect) {
    StartAgreeingCard({"--signal", "0"});
    ModalScript script;
    ASSERT_TRUE(Start());
    script.Box(IDS_OUT_OF_SERVICE_CAPTION, IDS_OUT_OF_SERVICE_TEXT, IDOK, MB_ICONERROR);
    Ctl<QPushButton>(1018)->click();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen());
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
