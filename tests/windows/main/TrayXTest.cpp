// The tray icon on a real X server with a window manager (openbox) and a tray host (trayer).
// Pointer and keys go through xdotool as a user's would; what the tray shows is read back from
// the screen.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "XTestSupport.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/rules/TrayFields.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/Menus.h"

using xtest::WaitFor;

namespace {

const std::string kDefaultTip = "VOLANTE ZR5KA ユーティリティ";

// Menu 169 as the window builds it.
std::unique_ptr<QMenu> TrayMenu() {
    auto menu = std::make_unique<QMenu>();
    BuildTrayMenu(menu.get());
    return menu;
}

class TrayX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_TRAY"), "1") << "needs scripts/with-xserver --tray";
        ASSERT_TRUE(WaitFor([] { return CTrayIcon::TrayAvailable(); }))
            << "the tray host started but no tray is available";
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("tray test window");
        window_->setGeometry(200, 150, 320, 200);
        menu_ = TrayMenu();
        icon_ = std::make_unique<CTrayIcon>(&xtest::IconOf, kDefaultTip);
        icon_->SetMenu(menu_.get());
        tray_ = std::make_unique<CTrayWindow>(*window_, *icon_);
        QObject::connect(icon_.get(), &CTrayIcon::leftClicked, tray_.get(),
                         [this] { tray_->RestoreFromTray(true); });
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
    }

    // The icon is really in the tray: the tray host placed it and shows its picture.
    bool IconShownWith(int iconId) {
        return WaitFor([&] {
            QRect g = icon_->Geometry();
            return icon_->IsAdded() && !g.isEmpty() &&
                   xtest::SameColour(xtest::ScreenColourAt(g), xtest::ColourOf(iconId));
        });
    }

    // Hovers over the icon until its tip shows: a loaded tray host may miss a pointer move, so
    // the pointer leaves and comes back, as a user's would.
    static bool HoverShowsTip(const QRect& at) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!xtest::MovePointerTo(QRect(10, 10, 1, 1)) || !xtest::MovePointerTo(at))
                return false;
            if (WaitFor([] { return QToolTip::isVisible(); }, 6000)) return true;
        }
        return false;
    }

    void MinimiseAndSeeIcon() {
        tray_->MinimiseToTray(true);
        ASSERT_FALSE(tray_->IsWindowShown());
        ASSERT_TRUE(IconShownWith(IDR_MAINFRAME));
        ASSERT_TRUE(WaitFor([&] { return !window_->isVisible(); }));
    }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<CTrayIcon> icon_;
    std::unique_ptr<CTrayWindow> tray_;
};

TEST_F(TrayX, IconAppearsWhenMinimisedAndGoesWhenRestored) {
    EXPECT_FALSE(icon_->IsAdded());
    MinimiseAndSeeIcon();
    EXPECT_FALSE(window_->isEnabled());
    const QRect where = icon_->Geometry();

    tray_->RestoreFromTray(true);
    EXPECT_TRUE(tray_->IsWindowShown());
    EXPECT_FALSE(icon_->IsAdded());
    EXPECT_TRUE(WaitFor([&] { return window_->isVisible() && window_->isEnabled(); }));
    // The picture left the tray.
    EXPECT_TRUE(WaitFor([&] {
        return !xtest::SameColour(xtest::ScreenColourAt(where), xtest::ColourOf(IDR_MAINFRAME));
    }));
}

TEST_F(TrayX, RealLeftClickOnTheIconRestoresTheWindow) {
    MinimiseAndSeeIcon();
    ASSERT_TRUE(xtest::ClickAt(icon_->Geometry(), 1));
    EXPECT_TRUE(WaitFor([&] { return window_->isVisible() && tray_->IsWindowShown(); }));
    EXPECT_FALSE(icon_->IsAdded());
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(TrayX, RealRightClickOpensTheMenuAtThePointerAndEscapeOrElsewhereClosesIt) {
    FindMenuCommand(menu_.get(), 32807)->setEnabled(false);
    MinimiseAndSeeIcon();
    const QRect iconRect = icon_->Geometry();
    ASSERT_TRUE(xtest::ClickAt(iconRect, 3));
    ASSERT_TRUE(WaitFor([&] { return menu_->isVisible(); }));
    QStringList texts;
    for (QAction* a : menu_->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"電波状態表示", "接続", "取り外し", "ダイヤルアップ状態",
                                  "メイン画面"}));
    EXPECT_FALSE(FindMenuCommand(menu_.get(), 32807)->isEnabled());
    // Opened where the pointer is (moved in by the screen edge if it would not fit).
    const QRect m = menu_->geometry();
    EXPECT_LE(std::abs(m.center().x() - iconRect.center().x()), m.width());
    EXPECT_LE(std::abs(m.center().y() - iconRect.center().y()), m.height());
    EXPECT_TRUE(window_->isHidden());  // the menu does not bring the window back

    ASSERT_TRUE(xtest::XDoTool({"key", "Escape"}));
    EXPECT_TRUE(WaitFor([&] { return !menu_->isVisible(); }));

    // Apart by more than a double click, which the icon takes for a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    ASSERT_TRUE(xtest::ClickAt(iconRect, 3));
    ASSERT_TRUE(WaitFor([&] { return menu_->isVisible(); }));
    ASSERT_TRUE(xtest::ClickAt(QRect(40, 40, 1, 1), 1));  // the bare desktop
    EXPECT_TRUE(WaitFor([&] { return !menu_->isVisible(); }));
    EXPECT_TRUE(icon_->IsAdded());
}

TEST_F(TrayX, MenuItemChosenWithTheMouseRunsItsCommand) {
    QSignalSpy chosen(FindMenuCommand(menu_.get(), 32809), &QAction::triggered);
    QObject::connect(FindMenuCommand(menu_.get(), 32809), &QAction::triggered, tray_.get(),
                     [this] { tray_->RestoreFromTray(true); });
    MinimiseAndSeeIcon();
    ASSERT_TRUE(xtest::ClickAt(icon_->Geometry(), 3));
    ASSERT_TRUE(WaitFor([&] { return menu_->isVisible(); }));
    QAction* main = FindMenuCommand(menu_.get(), 32809);
    ASSERT_TRUE(xtest::ClickAt(menu_->actionGeometry(main).translated(menu_->pos()), 1));
    EXPECT_TRUE(WaitFor([&] { return chosen.count() == 1 && window_->isVisible(); }));
    EXPECT_FALSE(icon_->IsAdded());
}

TEST_F(TrayX, IconAndTipFollowWhatTheWindowSets) {
    MinimiseAndSeeIcon();
    icon_->SetIconField(140);
    icon_->Modify(kTrayIconField);
    EXPECT_TRUE(IconShownWith(140));

    // A tip longer than its buffer: cut at 127 bytes, never inside a character.
    std::string longTip =
        kDefaultTip + "\n通信中: " + std::string(40, 'x') + "接続先接続先接続先接続先接続先";
    icon_->SetTipField(longTip);
    ASSERT_LE(icon_->TipField().size(), kTrayTipBytes);
    ASSERT_GT(icon_->TipField().size(), kTrayTipBytes - 3);
    EXPECT_EQ(icon_->TipField(), longTip.substr(0, icon_->TipField().size()));
    icon_->Modify(kTrayTipField);

    // Hovering shows it, as the tray host passes the pointer to the icon. (A click elsewhere
    // first: when the window of an earlier test in this process went away after a menu command,
    // Qt passed on no pointer moves until the next click.)
    ASSERT_TRUE(xtest::ClickAt(QRect(10, 10, 1, 1), 1));
    EXPECT_TRUE(HoverShowsTip(icon_->Geometry()));
    EXPECT_EQ(QToolTip::text().toStdString(), icon_->TipField());

    // A field set without a modify call stays unsent; the next icon change sends it.
    icon_->SetIconField(142);
    QTest::qWait(200);
    EXPECT_TRUE(IconShownWith(140));
    icon_->Modify(kTrayIconField);
    EXPECT_TRUE(IconShownWith(142));
}

TEST_F(TrayX, BalloonShowsAndEmptyBalloonTakesItAway) {
    MinimiseAndSeeIcon();
    icon_->SetBalloonFields("接続完了", "接続先: apn.example");
    icon_->Modify(kTrayInfoField);
    QWidget* balloon = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::VisibleTopLevel("QBalloonTip")); }));
    icon_->SetBalloonFields("", "");
    icon_->Modify(kTrayInfoField);
    EXPECT_TRUE(WaitFor([&] { return !xtest::VisibleTopLevel("QBalloonTip"); }));
}

TEST_F(TrayX, TitleBarMinimiseGoesToTheTrayNotTheTaskbar) {
    tray_->InstallMinimiseHook();
    QSignalSpy fromTitleBar(tray_.get(), &CTrayWindow::minimisedFromTitleBar);
    // The window manager iconifies the window, as on the title bar's button.
    ASSERT_TRUE(xtest::XDoTool({"windowminimize", QString::number(window_->winId())}));
    ASSERT_TRUE(WaitFor([&] { return fromTitleBar.count() == 1; }));
    EXPECT_FALSE(tray_->IsWindowShown());
    EXPECT_TRUE(IconShownWith(IDR_MAINFRAME));
    EXPECT_TRUE(window_->isHidden());

    ASSERT_TRUE(xtest::ClickAt(icon_->Geometry(), 1));
    EXPECT_TRUE(WaitFor([&] { return window_->isVisible(); }));
    EXPECT_FALSE(window_->isMinimized());
}

TEST_F(TrayX, MinimisePressedRepeatedlyLeavesOneIconAndTheWayBack) {
    tray_->InstallMinimiseHook();
    for (int i = 0; i < 5; ++i) {
        tray_->MinimiseToTray(true);
        window_->showMinimized();  // a minimise arriving while already in the tray
    }
    QTest::qWait(300);
    EXPECT_TRUE(IconShownWith(IDR_MAINFRAME));
    EXPECT_FALSE(tray_->IsWindowShown());
    EXPECT_EQ(icon_->HandleTrayNotify(kTrayIconId, WM_LBUTTONUP), 1);
    EXPECT_TRUE(WaitFor([&] { return window_->isVisible() && !window_->isMinimized(); }));
    EXPECT_FALSE(icon_->IsAdded());
}

TEST_F(TrayX, SecondCopyNotificationRestoresAndOthersAreIgnored) {
    MinimiseAndSeeIcon();
    EXPECT_EQ(icon_->HandleTrayNotify(2, WM_LBUTTONUP), 0);      // not our icon id
    EXPECT_EQ(icon_->HandleTrayNotify(kTrayIconId, 0x0200), 0);  // a pointer move
    QTest::qWait(100);
    EXPECT_TRUE(window_->isHidden());
    EXPECT_EQ(icon_->HandleTrayNotify(kTrayIconId, WM_RBUTTONUP), 0);
    EXPECT_TRUE(WaitFor([&] { return menu_->isVisible(); }));
    menu_->hide();
    EXPECT_EQ(icon_->HandleTrayNotify(kTrayIconId, WM_LBUTTONUP), 1);
    EXPECT_TRUE(WaitFor([&] { return window_->isVisible(); }));
    // Sent while the window is already shown, it raises the window.
    EXPECT_EQ(icon_->HandleTrayNotify(kTrayIconId, WM_LBUTTONUP), 1);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(TrayX, WindowDestroyedInTheTrayTakesItsIconAlong) {
    MinimiseAndSeeIcon();
    const QRect where = icon_->Geometry();
    tray_.reset();
    icon_.reset();
    window_.reset();
    EXPECT_TRUE(WaitFor([&] {
        return !xtest::SameColour(xtest::ScreenColourAt(where), xtest::ColourOf(IDR_MAINFRAME));
    }));
}

// The outline flies to where the tray shows the icon, and back to the window's place.
TEST_F(TrayX, CaptionAnimationFliesBetweenTheWindowAndTheIcon) {
    tray_->MinimiseToTray(true);
    QWidget* outline = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (outline = window_->findChild<QWidget*>("trayAnimation")); }));
    QPointer<QWidget> flying(outline);
    ASSERT_TRUE(WaitFor([&] { return flying.isNull(); }));  // gone by itself
    const QRect iconRect = icon_->Geometry();
    EXPECT_NE(iconRect.topLeft(), QPoint(0, 0));

    tray_->RestoreFromTray(true);
    outline = window_->findChild<QWidget*>("trayAnimation");
    ASSERT_NE(outline, nullptr);
    EXPECT_LE((outline->geometry().topLeft() - iconRect.topLeft()).manhattanLength(), 30);
    flying = outline;
    ASSERT_TRUE(WaitFor([&] { return flying.isNull(); }));
    EXPECT_TRUE(window_->isVisible());

    // Without animation no outline at all.
    tray_->MinimiseToTray(false);
    QTest::qWait(300);
    EXPECT_EQ(window_->findChild<QWidget*>("trayAnimation"), nullptr);
}

}  // namespace

namespace {

// The changes of a connection's life, as the window makes them while it is in the tray.
TEST_F(TrayX, ConnectionLifeInTheTray) {
    MinimiseAndSeeIcon();
    icon_->ModifyStateIcon(134);  // signal level 0
    EXPECT_TRUE(IconShownWith(134));

    icon_->ModifyConnected("mobile.quillon.ne.jp");
    EXPECT_TRUE(IconShownWith(140));
    EXPECT_EQ(icon_->BalloonTitleField(), "接続完了");
    EXPECT_EQ(icon_->BalloonTextField(), "接続先: mobile.quillon.ne.jp");
    ASSERT_TRUE(WaitFor([&] { return xtest::VisibleTopLevel("QBalloonTip"); }));

    icon_->ModifyConnectionTip(kDefaultTip + "\n通信中: mobile.quillon.ne.jp");
    EXPECT_EQ(icon_->Native().toolTip().toStdString(),
              kDefaultTip + "\n通信中: mobile.quillon.ne.jp");

    icon_->ModifyConnectionEnded();
    EXPECT_TRUE(WaitFor([&] { return !xtest::VisibleTopLevel("QBalloonTip"); }));
    EXPECT_EQ(icon_->IconField(), 142);
    EXPECT_TRUE(IconShownWith(140));  // not sent yet
    icon_->ModifyDefaultTip();
    EXPECT_EQ(icon_->Native().toolTip().toStdString(), kDefaultTip);

    // A state change resets the tip field but sends only the icon.
    icon_->ModifyConnectionTip("x");
    icon_->ModifyStateIcon(142);
    EXPECT_TRUE(IconShownWith(142));
    EXPECT_EQ(icon_->TipField(), kDefaultTip);
    EXPECT_EQ(icon_->Native().toolTip().toStdString(), "x");

    // Out of the tray the calls change the fields only.
    tray_->RestoreFromTray(true);
    icon_->ModifyConnected("other.example");
    EXPECT_FALSE(icon_->IsAdded());
    EXPECT_FALSE(xtest::VisibleTopLevel("QBalloonTip"));
}

}  // namespace

namespace {

// The start in the tray: the window is put away before it was ever shown.
TEST_F(TrayX, StartInTheTrayShowsOnlyTheIconUntilClicked) {
    window_.reset();
    tray_.reset();
    QWidget fresh;
    fresh.setGeometry(220, 160, 300, 180);
    CTrayWindow tray(fresh, *icon_);
    QObject::connect(icon_.get(), &CTrayIcon::leftClicked, &tray,
                     [&] { tray.RestoreFromTray(true); });
    tray.MinimiseToTray(false);
    EXPECT_FALSE(tray.IsWindowShown());
    EXPECT_TRUE(IconShownWith(IDR_MAINFRAME));
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(fresh.findChild<QWidget*>("trayAnimation"), nullptr);
    ASSERT_TRUE(xtest::ClickAt(icon_->Geometry(), 1));
    EXPECT_TRUE(WaitFor([&] { return fresh.isVisible() && fresh.isEnabled(); }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh, 20000));
    EXPECT_FALSE(icon_->IsAdded());
}

}  // namespace

namespace {

// Closing another window (a message, a dialog) while the main window is in the tray leaves the
// program running; Qt would otherwise take it for the last window and end the event loop.
TEST_F(TrayX, MessageClosedWhileInTheTrayDoesNotEndTheProgram) {
    MinimiseAndSeeIcon();
    QWidget message;
    message.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&message, 20000));
    bool endedByTest = false;
    QTimer::singleShot(100, &message, [&] { message.close(); });
    QTimer::singleShot(2000, qApp, [&] {
        endedByTest = true;
        qApp->quit();
    });
    qApp->exec();
    EXPECT_TRUE(endedByTest);
    EXPECT_TRUE(icon_->IsAdded());
    // Back on the screen, the program's own rule holds again.
    tray_->RestoreFromTray(true);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

}  // namespace

namespace {

// A menu command chosen in the tray leaves the icon's tip working.
TEST_F(TrayX, TipShowsAfterAMenuCommand) {
    MinimiseAndSeeIcon();
    const QRect at = icon_->Geometry();
    ASSERT_TRUE(xtest::ClickAt(at, 3));
    ASSERT_TRUE(WaitFor([&] { return menu_->isVisible(); }));
    QAction* connect = FindMenuCommand(menu_.get(), 32806);
    QSignalSpy chosen(connect, &QAction::triggered);
    ASSERT_TRUE(xtest::ClickAt(menu_->actionGeometry(connect).translated(menu_->pos()), 1));
    ASSERT_TRUE(WaitFor([&] { return chosen.count() == 1 && !menu_->isVisible(); }));
    EXPECT_TRUE(HoverShowsTip(at));
    EXPECT_EQ(QToolTip::text().toStdString(), kDefaultTip);
}

}  // namespace
