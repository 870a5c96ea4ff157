// The main window with its tray icon on a real X server with a window manager and a tray host,
// against the virtual card.
#include <QAction>
#include <QMenu>
#include <sys/wait.h>

#include "XTestSupport.h"
#include "windows/main/MainWindowFixture.h"
#include "platform/process/SessionMessages.h"
#include "platform/process/SessionChannel.h"
#include "windows/kit/Menus.h"

using xtest::WaitFor;

namespace {

class MainWindowTrayX : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_TRAY"), "1") << "needs scripts/with-xserver --tray";
        ASSERT_TRUE(WaitFor([] { return CTrayIcon::TrayAvailable(); }));
    }
    bool InTray() { return !Window().isVisible() && app_->Tray().Icon().IsAdded(); }
    bool TrayItemEnabled(int id) {
        return FindMenuCommand(app_->Tray().Icon().Menu(), id)->isEnabled();
    }
    // Started in the tray; then the session channel says the card is gone.
    void StartInTheTrayThenTheCardGoes() {
        StartAgreeingCard();
        Set("UTL_CONFIG", "IconizedStart", "1");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return InTray(); }));
        ASSERT_TRUE(platform::PostSessionMessage(Channel(), {WM_CARD_PRESENCE, 0, 0}));
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; }));
    }
    static std::string Channel() { return platform::SessionChannelPath(kMainWindowClass); }
};

TEST_F(MainWindowTrayX, StartInTheTrayShowsTheStateIconAndALeftClickRestores) {
    StartAgreeingCard({"--signal", "3"});
    Set("UTL_CONFIG", "IconizedStart", "1");
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return InTray(); }));
    EXPECT_FALSE(app_->Tray().WindowShown());
    EXPECT_EQ(app_->Tray().Icon().IconField(), 142);  // Ready
    EXPECT_TRUE(TrayItemEnabled(ID_TRAY_SIGNAL));
    EXPECT_TRUE(TrayItemEnabled(ID_TRAY_CONNECT));
    EXPECT_FALSE(TrayItemEnabled(ID_TRAY_STATUS));

    // Placed by the tray host (a new icon sits at the origin until then).
    ASSERT_TRUE(WaitFor([&] {
        const QRect g = app_->Tray().Icon().Geometry();
        return !g.isEmpty() && g.topLeft() != QPoint(0, 0);
    }));
    // A loaded tray host may still be docking the icon: click again, as a user would.
    bool restored = false;
    for (int click = 0; click < 3 && !restored; ++click) {
        ASSERT_TRUE(xtest::ClickAt(app_->Tray().Icon().Geometry(), 1));
        restored =
            WaitFor([&] { return Window().isVisible() && app_->Tray().WindowShown(); }, 5000);
    }
    EXPECT_TRUE(restored);
    EXPECT_FALSE(app_->Tray().Icon().IsAdded());
}

TEST_F(MainWindowTrayX, SignalDisplayFromTheTrayMenuShowsTheLevelInTheIcon) {
    StartAgreeingCard({"--signal", "3"});
    Set("UTL_CONFIG", "IconizedStart", "1");
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return InTray(); }));
    FindMenuCommand(app_->Tray().Icon().Menu(), ID_TRAY_SIGNAL)->trigger();
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_TRUE(FindMenuCommand(app_->Tray().Icon().Menu(), ID_TRAY_SIGNAL)->isChecked());
    EXPECT_EQ(app_->Tray().Icon().IconField(), 137);  // level 3
    FindMenuCommand(app_->Tray().Icon().Menu(), ID_TRAY_SIGNAL)->trigger();
    EXPECT_EQ(State(), Ready);
    EXPECT_EQ(app_->Tray().Icon().IconField(), 142);
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

TEST_F(MainWindowTrayX, TrayItemsAndIconFollowTheState) {
    ModalScript script;
    StartInTheTrayThenTheCardGoes();
    EXPECT_EQ(app_->Tray().Icon().IconField(), 139);
    for (int id : {ID_TRAY_SIGNAL, ID_TRAY_CONNECT, ID_TRAY_REMOVE, ID_TRAY_STATUS})
        EXPECT_FALSE(TrayItemEnabled(id)) << id;
    EXPECT_TRUE(TrayItemEnabled(ID_TRAY_MAIN));
}

TEST_F(MainWindowTrayX, MinimiseFromTheWindowGoesToTheTrayAndASecondCopyBringsItBack) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return Window().isVisible(); }));
    app_->Tray().MinimiseToTray(true);
    ASSERT_TRUE(WaitFor([&] { return InTray(); }));
    const std::string bin = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-utility";
    pid_t pid = fork();
    if (pid == 0) {
        execl(bin.c_str(), bin.c_str(), nullptr);
        _exit(127);
    }
    int status = -1;
    EXPECT_TRUE(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(WaitFor([&] { return Window().isVisible() && !app_->Tray().Icon().IsAdded(); }));
}

TEST_F(MainWindowTrayX, ACardArrivingWithCardDtctRisingBringsTheWindowBack) {
    ModalScript script;
    StartInTheTrayThenTheCardGoes();
    ASSERT_TRUE(platform::PostSessionMessage(Channel(), {WM_CARD_PRESENCE, 1, 0}));
    EXPECT_TRUE(WaitFor([&] { return State() == Ready && Window().isVisible(); }));
    EXPECT_FALSE(app_->Tray().Icon().IsAdded());
}

}  // namespace
