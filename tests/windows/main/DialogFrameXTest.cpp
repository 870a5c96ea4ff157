// The frames the window manager gives the utility's dialogs and message boxes, as it states them
// (_NET_WM_ALLOWED_ACTIONS), under openbox and metacity. Openbox allows every window to be
// iconified and closed whatever the hints say, and draws its buttons from its theme: there a
// dialog that is iconified must come straight back, and a maximise button it draws on a fixed
// dialog must do nothing. With ZR5KA_FRAME_SHOTS=DIR the test keeps pictures of a dialog and a
// message box in their frames (scripts/make-frame-screenshots).
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "XTestSupport.h"
#include "XWindowState.h"
#include "windows/kit/DialogFrame.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "platform/ppp/PppdErrors.h"
#include "windows/kit/ResText.h"
#include "windows/main/DialFailureText.h"
#include "res/StringIds.h"
#include "windows/security/CAuthPinDlg.h"

using xtest::WaitFor;

namespace {

struct Frame {
    bool minimise, maximise, close, resize;
};

bool Openbox() {
    return qgetenv("ZR5KA_XSERVER_WM_NAME") == "openbox";
}

bool Managed(unsigned long id) {
    return xtest::WmState(id) == "Normal" && !xtest::AllowedActions(id).isEmpty();
}

Frame FrameOf(unsigned long id) {
    const QStringList a = xtest::AllowedActions(id);
    return {a.contains("MINIMIZE"), a.contains("MAXIMIZE_HORZ") || a.contains("MAXIMIZE_VERT"),
            a.contains("CLOSE"), a.contains("RESIZE")};
}

// What the frame must allow; openbox adds iconify and close to every window.
void ExpectFrame(unsigned long id, Frame want) {
    const Frame got = FrameOf(id);
    const std::string all = xtest::AllowedActions(id).join(' ').toStdString();
    EXPECT_EQ(got.minimise, want.minimise || Openbox()) << all;
    EXPECT_EQ(got.maximise, want.maximise) << all;
    EXPECT_EQ(got.close, want.close || Openbox()) << all;
    EXPECT_EQ(got.resize, want.resize) << all;
}

void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("ZR5KA_FRAME_SHOTS");
    if (dir.isEmpty()) return;
    QTest::qWait(500);  // the frame is drawn
    xtest::ScreenImage(xtest::FrameRect(w.winId()))
        .save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Runs `look` on the modal window that `run` opens, then closes it.
void WhileModal(const std::function<void()>& run, const std::function<void(QWidget&)>& look) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
        ASSERT_TRUE(WaitFor([&] { return Managed(w->winId()); })) << "not managed";
        look(*w);
        looked = true;
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->buttons().front()->click();
        else
            static_cast<QDialog*>(w)->reject();
    });
    run();
    EXPECT_TRUE(looked);
}

constexpr Frame kModalFrame = {false, false, true, false};

TEST(DialogFrameX, EachTemplatesFrameAndNoWindowManagerDefaults) {
    struct Case {
        const char* name;
        DialogFrame frame;
        Frame want;
    };
    const Case cases[] = {
        {"modal", DialogFrame::kModal, kModalFrame},
        {"no system menu", DialogFrame::kModalNoSystemMenu, {false, false, false, false}},
        {"resizable", DialogFrame::kResizable, {false, true, true, true}},
        {"main window", DialogFrame::kMainWindow, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d;
        d.setWindowTitle(QString::fromLatin1(c.name));
        d.resize(320, 120);
        SetDialogFrame(d, c.frame);
        d.show();
        ASSERT_TRUE(WaitFor([&] { return Managed(d.winId()); }));
        ExpectFrame(d.winId(), c.want);
    }
}

// A dialog of the utility as it runs (no frame named: the template's modal frame with its
// system menu), and the failed dial's message box with its details.
TEST(DialogFrameX, UtilityDialogAndMessageBoxGetTheModalFrame) {
    CAuthPinDlg pin(3);
    WhileModal([&] { RunModal(pin); },
               [](QWidget& w) {
                   ExpectFrame(w.winId(), kModalFrame);
                   Shot(w, "frame-dialog");
               });

    const std::vector<std::string> pppd = {
        "Couldn't open the /dev/ppp device: No such file or directory",
        "/usr/sbin/pppd: You need to create the /dev/ppp device node by"};
    const auto failure = platform::ExplainPppd({true, true, 4, -1, 0}, pppd);
    const QString detail =
        QString::fromStdString(failure.cause + "\n\npppd:\n" + pppd[0] + "\n" + pppd[1]);
    WhileModal(
        [&] {
            ShowMessageDetailed(nullptr, IDS_DIAL_FAILED_CAPTION, DialFailedText(failure.error),
                                detail, MB_ICONWARNING);
        },
        [&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            EXPECT_EQ(box.detailedText(), detail);
            ExpectFrame(w.winId(), kModalFrame);
            // The details opened, as a user reads them.
            for (QAbstractButton* b : box.buttons())
                if (box.buttonRole(b) == QMessageBox::ActionRole) b->click();
            Shot(w, "frame-message");
        });
}

// Iconified by the window manager anyway (openbox's button, an iconify request): a dialog is
// back at once, mapped and in front, never lost without a taskbar to find it. Openbox's
// maximise button on a fixed dialog leaves it as it is.
TEST(DialogFrameX, ButtonsTheFrameDoesNotHaveChangeNothing) {
    CAuthPinDlg pin(3);
    WhileModal([&] { RunModal(pin); },
               [](QWidget& w) {
                   const QSize size = w.size();
                   ASSERT_TRUE(xtest::XDoTool({"windowminimize", QString::number(w.winId())}));
                   QTest::qWait(500);
                   EXPECT_TRUE(WaitFor([&] {
                       return xtest::MapState(w.winId()) == "IsViewable" &&
                              xtest::WmState(w.winId()) == "Normal" && !w.isMinimized();
                   })) << xtest::WmState(w.winId()).toStdString();
                   if (!Openbox()) return;
                   // Its title layout ends with iconify, maximise, close.
                   const QList<QRect> buttons = xtest::FrameButtons(w.winId());
                   ASSERT_GE(buttons.size(), 3);
                   ASSERT_TRUE(xtest::ClickAt(buttons[buttons.size() - 2], 1));
                   QTest::qWait(500);
                   EXPECT_EQ(w.size(), size);
                   EXPECT_FALSE(w.isMaximized());
               });
}

// A dialog whose window is not shown (the main window in the tray, or not up yet at start-up)
// opens at the screen's centre, not in its corner; every dialog carries the utility's icon.
TEST(DialogFrameX, ADialogOfAHiddenWindowOpensAtTheScreensCentreWithTheIcon) {
    QWidget hidden;  // never shown
    CAuthPinDlg pin(3, &hidden);
    WhileModal([&] { RunModal(pin); },
               [](QWidget& w) {
                   EXPECT_TRUE(w.testAttribute(Qt::WA_SetWindowIcon));
                   EXPECT_FALSE(w.windowIcon().isNull());
                   QTest::qWait(200);  // placed and framed
                   const QPoint centre = xtest::FrameRect(w.winId()).center();
                   const QPoint screen = w.screen()->availableGeometry().center();
                   EXPECT_LE((centre - screen).manhattanLength(), 40)
                       << "frame centre " << centre.x() << "," << centre.y() << ", screen centre "
                       << screen.x() << "," << screen.y();
               });
}

}  // namespace
