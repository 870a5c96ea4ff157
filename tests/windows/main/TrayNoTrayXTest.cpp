// The tray on a real X server with a window manager but, at first, no tray: the window must stay
// within reach on every path. Some cases start a tray host (trayer) of their own, late, or stop
// it while the window is in the tray.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "XTestSupport.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/rules/TrayAddRetry.h"
#include "windows/rules/TrayFields.h"
#include "windows/kit/ResImages.h"

using xtest::WaitFor;

namespace {

class NoTrayX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_TRAY"), "0")
            << "needs scripts/with-xserver without --tray";
        ASSERT_FALSE(CTrayIcon::TrayAvailable());
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("no tray test window");
        window_->setGeometry(200, 150, 320, 200);
        icon_ = std::make_unique<CTrayIcon>(&xtest::IconOf, "VOLANTE ZR5KA ユーティリティ");
        tray_ = std::make_unique<CTrayWindow>(*window_, *icon_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
    }
    void TearDown() override {
        tray_.reset();
        icon_.reset();
        window_.reset();
        if (trayHost_.state() != QProcess::NotRunning) {
            trayHost_.kill();
            trayHost_.waitForFinished();
        }
    }

    // Starts trayer and waits for its tray without letting this program's events run, so that
    // a pending retry of the add sees the tray on its next turn, however long the start took.
    void StartTrayHostBlocking() {
        trayHost_.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                                   "--height", "24", "--transparent", "false"});
        ASSERT_TRUE(trayHost_.waitForStarted());
        for (int i = 0; i < 300 && !CTrayIcon::TrayAvailable(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(CTrayIcon::TrayAvailable()) << "trayer started but no tray came";
    }

    bool WindowUsable() { return window_->isVisible() && window_->isEnabled(); }

    // Nothing but the window itself is on the screen: no message, no dialog.
    bool NothingElseShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isVisible()) return false;
        return true;
    }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<CTrayIcon> icon_;
    std::unique_ptr<CTrayWindow> tray_;
    QProcess trayHost_;
};

TEST_F(NoTrayX, MinimiseToTrayKeepsTheWindowShownAndSaysNothing) {
    tray_->MinimiseToTray(true);
    EXPECT_TRUE(tray_->IsWindowShown());
    EXPECT_FALSE(icon_->IsAdded());
    EXPECT_TRUE(WindowUsable());
    EXPECT_EQ(tray_->PendingAddAttempt(), 1);
    // The attempts run out; the window is still there, and nothing was said.
    ASSERT_TRUE(WaitFor([&] { return tray_->PendingAddAttempt() == 0; }));
    EXPECT_TRUE(WindowUsable());
    EXPECT_TRUE(tray_->IsWindowShown());
    EXPECT_TRUE(NothingElseShown());
    // The window still takes input.
    ASSERT_TRUE(xtest::ClickAt(window_->frameGeometry(), 1));
    EXPECT_TRUE(WaitFor([&] { return window_->isActiveWindow(); }));
}

TEST_F(NoTrayX, StartInTheTrayWithoutATrayShowsTheWindow) {
    tray_.reset();
    window_->hide();
    tray_ = std::make_unique<CTrayWindow>(*window_, *icon_);
    tray_->MinimiseToTray(false);  // the start in the tray
    EXPECT_TRUE(WaitFor([&] { return WindowUsable(); }));
    EXPECT_TRUE(tray_->IsWindowShown());
}

TEST_F(NoTrayX, TitleBarMinimiseIsTheDesktopsOwnWithoutATray) {
    tray_->InstallMinimiseHook();
    ASSERT_TRUE(xtest::XDoTool({"windowminimize", QString::number(window_->winId())}));
    ASSERT_TRUE(WaitFor([&] { return window_->isMinimized(); }));
    QTest::qWait(200);
    EXPECT_TRUE(window_->isMinimized());  // left minimised: the desktop brings it back
    EXPECT_TRUE(tray_->IsWindowShown());
    EXPECT_FALSE(icon_->IsAdded());
    window_->showNormal();
    EXPECT_TRUE(WaitFor([&] { return !window_->isMinimized() && window_->isVisible(); }));
}

TEST_F(NoTrayX, TrayThatComesLateTakesTheWindowOnTheNextAttempt) {
    tray_->MinimiseToTray(true);
    ASSERT_EQ(tray_->PendingAddAttempt(), 1);
    ASSERT_TRUE(WindowUsable());
    StartTrayHostBlocking();
    EXPECT_TRUE(WaitFor([&] { return !tray_->IsWindowShown(); }));
    EXPECT_TRUE(icon_->IsAdded());
    EXPECT_TRUE(WaitFor([&] { return window_->isHidden(); }));
    EXPECT_TRUE(WaitFor([&] {
        QRect g = icon_->Geometry();
        return !g.isEmpty() &&
               xtest::SameColour(xtest::ScreenColourAt(g), xtest::ColourOf(IDR_MAINFRAME));
    }));
}

TEST_F(NoTrayX, TrayThatGoesAwayGivesTheWindowBack) {
    StartTrayHostBlocking();
    tray_->MinimiseToTray(true);
    ASSERT_FALSE(tray_->IsWindowShown());
    ASSERT_TRUE(WaitFor([&] { return window_->isHidden(); }));
    trayHost_.kill();
    trayHost_.waitForFinished();
    EXPECT_TRUE(WaitFor([&] { return WindowUsable() && tray_->IsWindowShown(); }));
    EXPECT_FALSE(icon_->IsAdded());
    // A tray that starts again later does not take the window away unasked.
    StartTrayHostBlocking();
    QTest::qWait(300);
    EXPECT_TRUE(WindowUsable());
    EXPECT_FALSE(icon_->IsAdded());
    // And the next minimise uses it.
    tray_->MinimiseToTray(true);
    EXPECT_FALSE(tray_->IsWindowShown());
    EXPECT_TRUE(icon_->IsAdded());
}

}  // namespace
