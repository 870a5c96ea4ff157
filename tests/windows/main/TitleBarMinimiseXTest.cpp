// The title bar's minimise as a user makes it: the window manager iconifies the window (its own
// iconify request, or a click on the frame's iconify button), and the window goes to the tray.
// What must hold is what the X server and the window manager say, and what the screen shows:
// the window unmapped and withdrawn, nothing of it left on the screen, and repainted when it
// comes back. Runs under openbox and under metacity (tests/mainwnd/CMakeLists.txt).
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "XTestSupport.h"
#include "XWindowState.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/kit/ResImages.h"

using xtest::WaitFor;

namespace {

const QColor kWindowColour(40, 160, 90);
const QRect kWindowRect(200, 150, 320, 200);
// Window, frame and the caption's flight around it, clear of the tray at the bottom.
const QRect kArea(170, 100, 380, 290);

// Qt's complaint when its idea of the window's mapping and the server's disagree.
std::atomic<int> g_mappedComplaints{0};
QtMessageHandler g_previousHandler = nullptr;
void CountComplaints(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("called on mapped window"))) ++g_mappedComplaints;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

enum class Way { IconifyRequest, IconifyButton };

class TitleBarMinimise : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_TRAY"), "1") << "needs scripts/with-xserver --wm --tray";
        ASSERT_TRUE(WaitFor([] { return CTrayIcon::TrayAvailable(); }));
        g_mappedComplaints = 0;
        g_previousHandler = qInstallMessageHandler(CountComplaints);
        background_ = xtest::ScreenImage(kArea);
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("minimise test window");
        window_->setAutoFillBackground(true);
        QPalette pal = window_->palette();
        pal.setColor(QPalette::Window, kWindowColour);
        window_->setPalette(pal);
        window_->setGeometry(kWindowRect);
        icon_ = std::make_unique<CTrayIcon>(&xtest::IconOf, "minimise test");
        tray_ = std::make_unique<CTrayWindow>(*window_, *icon_);
        QObject::connect(icon_.get(), &CTrayIcon::leftClicked, tray_.get(),
                         [this] { tray_->RestoreFromTray(true); });
        tray_->InstallMinimiseHook();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
        id_ = window_->winId();
    }
    void TearDown() override {
        tray_.reset();
        icon_.reset();
        window_.reset();
        qInstallMessageHandler(g_previousHandler);
    }

    bool ManagedAndShown() {
        return xtest::MapState(id_) == "IsViewable" && xtest::WmState(id_) == "Normal" &&
               xtest::InClientList(id_);
    }
    bool Withdrawn() {
        const QString state = xtest::WmState(id_);
        return xtest::MapState(id_) == "IsUnMapped" && (state.isEmpty() || state == "Withdrawn") &&
               !xtest::InClientList(id_);
    }
    // The client area on the screen is the window's own colour: it was painted.
    bool PaintedOnScreen() {
        const QRect client(window_->mapToGlobal(QPoint(0, 0)), window_->size());
        return xtest::ShareOfColour(xtest::ScreenImage(client), kWindowColour) > 0.95;
    }

    // Minimises as the user does; false (with the reason) when the way is not there.
    ::testing::AssertionResult MinimiseTheUsersWay() {
        if (GetParam() == Way::IconifyRequest) {
            if (!xtest::XDoTool({"windowminimize", QString::number(id_)}))
                return ::testing::AssertionFailure() << "xdotool windowminimize failed";
            return ::testing::AssertionSuccess();
        }
        // Openbox's default title layout ends with iconify, maximise, close.
        const QList<QRect> buttons = xtest::FrameButtons(id_);
        if (buttons.size() < 3)
            return ::testing::AssertionFailure()
                   << "the frame shows " << buttons.size() << " buttons of its own";
        if (!xtest::ClickAt(buttons[buttons.size() - 3], 1))
            return ::testing::AssertionFailure() << "the click on the iconify button failed";
        return ::testing::AssertionSuccess();
    }

    QImage background_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<CTrayIcon> icon_;
    std::unique_ptr<CTrayWindow> tray_;
    unsigned long id_ = 0;
};

TEST_P(TitleBarMinimise, LeavesNothingOnTheScreenAndComesBackPainted) {
    if (GetParam() == Way::IconifyButton && qgetenv("ZR5KA_XSERVER_WM_NAME") != "openbox")
        GTEST_SKIP() << "only openbox draws its frame buttons as windows of their own";
    ASSERT_TRUE(WaitFor([&] { return ManagedAndShown() && PaintedOnScreen(); }));
    QSignalSpy fromTitleBar(tray_.get(), &CTrayWindow::minimisedFromTitleBar);
    // Twice: the fault showed on every minimise, also after a restore.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(MinimiseTheUsersWay());
        ASSERT_TRUE(WaitFor([&] { return fromTitleBar.count() == round; }));
        EXPECT_FALSE(tray_->IsWindowShown());
        EXPECT_TRUE(window_->isHidden());
        ASSERT_TRUE(WaitFor([&] { return icon_->IsAdded() && !icon_->Geometry().isEmpty(); }));

        // Gone for the server and the window manager, and it stays gone.
        EXPECT_TRUE(WaitFor([&] { return Withdrawn(); }, 5000))
            << "map state " << xtest::MapState(id_).toStdString() << ", WM_STATE "
            << xtest::WmState(id_).toStdString() << ", in the client list "
            << xtest::InClientList(id_);
        QTest::qWait(800);  // the caption's flight ends; a late remap would show by now
        EXPECT_TRUE(Withdrawn()) << "map state " << xtest::MapState(id_).toStdString()
                                 << ", WM_STATE " << xtest::WmState(id_).toStdString();
        // Nothing of it on the screen: the area looks as it did before the window came.
        const QImage now = xtest::ScreenImage(kArea);
        EXPECT_LT(xtest::DifferingShare(background_, now), 0.02);
        EXPECT_LT(xtest::ShareOfColour(now, kWindowColour), 0.01);

        // Back from the tray with a real click: managed, mapped and painted.
        bool restored = false;
        for (int click = 0; click < 3 && !restored; ++click) {
            ASSERT_TRUE(xtest::ClickAt(icon_->Geometry(), 1));
            restored = WaitFor([&] { return tray_->IsWindowShown(); }, 5000);
        }
        ASSERT_TRUE(restored);
        EXPECT_TRUE(WaitFor([&] { return ManagedAndShown(); }));
        EXPECT_TRUE(WaitFor([&] { return PaintedOnScreen(); }));
        EXPECT_FALSE(window_->isMinimized());
    }
    EXPECT_EQ(g_mappedComplaints.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Way, TitleBarMinimise,
                         ::testing::Values(Way::IconifyRequest, Way::IconifyButton),
                         [](const auto& info) {
                             return std::string(info.param == Way::IconifyRequest
                                                    ? "IconifyRequest"
                                                    : "IconifyButton");
                         });

}  // namespace
