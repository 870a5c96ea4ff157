// BringToFront under metacity, a window manager whose focus-stealing prevention turns a plain
// request of a program that the user is not working with into a mere highlight.
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "XTestSupport.h"
#include "windows/kit/BringToFront.h"

using xtest::WaitFor;

namespace {

class FocusX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_WM_NAME"), "metacity")
            << "needs with-xserver --wm=metacity";
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("focus test window");
        window_->setGeometry(200, 150, 320, 200);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
    }
    std::unique_ptr<QWidget> window_;
};

TEST_F(FocusX, BringToFrontTakesTheFocusFromAnotherProgram) {
    QProcess other;
    other.start("xmessage", {"-geometry", "400x200+150+120", "another program"});
    ASSERT_TRUE(other.waitForStarted());
    QString otherId;
    ASSERT_TRUE(WaitFor([&] {
        QProcess p;
        p.start("xdotool", {"search", "--onlyvisible", "--class", "Xmessage"});
        p.waitForFinished();
        otherId = QString::fromLatin1(p.readAllStandardOutput()).split('\n').value(0).trimmed();
        return !otherId.isEmpty();
    }));
    ASSERT_TRUE(xtest::XDoTool({"windowactivate", "--sync", otherId}));
    ASSERT_TRUE(WaitFor([&] { return !window_->isActiveWindow(); }));

    // The user types into the other program; this program has seen nothing of it, so its own
    // request carries an older time than the user's last input there.
    ASSERT_TRUE(xtest::XDoTool({"key", "--window", otherId, "space"}));
    ASSERT_TRUE(xtest::XDoTool({"key", "space"}));
    BringToFront(*window_);
    EXPECT_TRUE(WaitFor([&] { return window_->isActiveWindow(); }));
    // The window manager, too, has it as the active window (a focus it granted, not only one
    // the program took).
    EXPECT_TRUE(WaitFor([&] {
        QProcess active;
        active.start("xdotool", {"getactivewindow"});
        active.waitForFinished();
        return active.readAllStandardOutput().trimmed().toULongLong() == window_->winId();
    }));
    other.kill();
    other.waitForFinished();
}

}  // namespace
