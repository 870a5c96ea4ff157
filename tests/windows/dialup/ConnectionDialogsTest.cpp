// The connecting and disconnecting waits, run modally as the main window runs them, ended by
// the user or from outside (the main window's commands), and run again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"

namespace {
constexpr int kWaitMs = 20000;  // generous: the machine may be loaded

QString Text(const QWidget& d, int id) {
    auto* label = Control<QLabel>(&d, id);
    EXPECT_NE(label, nullptr) << "label " << id;
    return label ? label->text() : QString();
}

QPushButton* Button(const QWidget& d, int id) {
    auto* b = Control<QPushButton>(&d, id);
    EXPECT_NE(b, nullptr) << "button " << id;
    return b;
}

// Waits inside the dialog's own loop until the run has ended.
bool WaitClosed(QDialog& d) {
    return QTest::qWaitFor([&] { return !d.isVisible(); }, kWaitMs);
}

const QString kConnecting = QStringLiteral("接続しています");
const QString kDisconnecting = QStringLiteral("ダイヤルアップ通信を切断しています");
}  // namespace

TEST(CDialupConnectingDlg, ShowsItsTitleAndOnlyCancel) {
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "接続しています...");
        EXPECT_EQ(Text(d, 1121), kConnecting);
        EXPECT_TRUE(Button(d, 2)->isVisible());
        EXPECT_EQ(Button(d, 2)->text(), "キャンセル");
        EXPECT_FALSE(Button(d, 1)->isVisible());
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        auto* picture = d.findChild<QLabel*>("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(32, 20));
        // A second run while one is open (a second connect command) neither nests nor looks
        // like the user's cancel.
        EXPECT_EQ(static_cast<CDialupConnectingDlg&>(d).DoModal(), kDialogAlreadyRunning);
        EXPECT_TRUE(d.isVisible());
        // Enter must never end the wait as if the connection were up.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_NE(d.result(), QDialog::Accepted);
        if (d.isVisible()) Button(d, 2)->click();
    });
    CDialupConnectingDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "に接続しています...");  // the template's, until it opens
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(CDialupConnectingDlg, ProgressThenOkEndsWithOkAndTheNextRunStartsAfresh) {
    CDialupConnectingDlg dlg;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            // Each run starts from the template's text, whatever the last run showed.
            EXPECT_EQ(Text(d, 1121), kConnecting);
            for (int id : {IDS_DIAL_OPEN_PORT, IDS_DIAL_AUTHENTICATE, IDS_DIAL_CONNECTED}) {
                dlg.SetProgressText(ResText(id));
                EXPECT_EQ(Text(d, 1121), ResText(id));
            }
            dlg.PostOk();
            // The command is posted: the dialog is still open until its loop takes it.
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(WaitClosed(d));
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_EQ(Text(dlg, 1121), ResText(IDS_DIAL_CONNECTED));
    }
}

TEST(CDialupConnectingDlg, CancelByTheUserByEscapeOrByTheMainWindow) {
    const std::function<void(CDialupConnectingDlg&, QDialog&)> ends[] = {
        [](CDialupConnectingDlg&, QDialog& d) { Button(d, 2)->click(); },
        [](CDialupConnectingDlg&, QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](CDialupConnectingDlg& dlg, QDialog&) { dlg.SendCancel(); },
    };
    CDialupConnectingDlg dlg;  // one dialog for all, as the main window holds it
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        SCOPED_TRACE(i);
        ModalScript script;
        bool endedAtOnce = false;
        script.Dialog([&](QDialog& d) {
            ends[i](dlg, d);
            endedAtOnce = !d.isVisible();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(endedAtOnce);
    }
}

TEST(CDialupConnectingDlg, CommandsWhileNotRunningChangeNothingLater) {
    CDialupConnectingDlg dlg;
    // The main window may end it while no run is open (a late dial event): nothing happens,
    // and a posted OK from before a run never ends that run.
    dlg.SendCancel();
    dlg.PostOk();
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        QTest::qWait(50);
        EXPECT_TRUE(d.isVisible()) << "a command from before the run ended it";
        dlg.PostOk();
        EXPECT_TRUE(WaitClosed(d));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // An OK posted in a run that the user cancelled before it arrived does not reach the next.
    ModalScript script2;
    script2
        .Dialog([&](QDialog& d) {
            dlg.PostOk();
            Button(d, 2)->click();
        })
        .Dialog([&](QDialog& d) {
            QTest::qWait(50);
            EXPECT_TRUE(d.isVisible()) << "the last run's OK ended this one";
            dlg.SendCancel();
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(CDialupDisconnectingDlg, OpensWithTheTemplateTextThenTheDotsMoveEveryStep) {
    CDialupDisconnectingDlg dlg;
    // Before the first step (500 ms after opening) the text has no dots.
    dlg.show();
    EXPECT_EQ(dlg.m_nCounter, 0);
    EXPECT_EQ(Text(dlg, 1150), kDisconnecting);
    EXPECT_EQ(dlg.windowTitle(), "通信切断中");
    EXPECT_FALSE(Button(dlg, 1)->isVisible());
    EXPECT_FALSE(Button(dlg, 1)->isEnabled());
    EXPECT_FALSE(Button(dlg, 2)->isVisible());
    EXPECT_FALSE(Button(dlg, 2)->isEnabled());
    dlg.hide();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            // The states follow each other in this order, one each step, cycling.
            const char* cycle[] = {" .", " ..", " ...", " ", " ."};
            std::size_t next = 0;
            // Where the cycle stands when the driver first looks.
            for (std::size_t k = 0; k < 4; ++k)
                if (Text(d, 1150) == kDisconnecting + cycle[k]) next = k + 1;
            for (; next < std::size(cycle); ++next) {
                const QString want = kDisconnecting + cycle[next];
                EXPECT_TRUE(QTest::qWaitFor([&] { return Text(d, 1150) == want; }, kWaitMs))
                    << "never showed \"" << want.toStdString() << "\", shows \""
                    << Text(d, 1150).toStdString() << "\"";
            }
            dlg.SendOk();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A new run starts over: the template's text and the counter at 0.
        dlg.show();
        EXPECT_EQ(dlg.m_nCounter, 0);
        EXPECT_EQ(Text(dlg, 1150), kDisconnecting);
        dlg.hide();
    }
}

TEST(CDialupDisconnectingDlg, TheUserCannotCloseIt) {
    CDialupDisconnectingDlg dlg;
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        QTest::keyClick(&d, Qt::Key_Return);
        d.close();
        QTest::qWait(50);
        EXPECT_TRUE(d.isVisible()) << "the user ended the wait";
        dlg.PostOk();
        EXPECT_TRUE(WaitClosed(d));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(CDialupDisconnectingDlg, AHangUpReportedBeforeTheLoopRunsStillEndsIt) {
    // The monitor's report reaches the main window as a queued call; when the hang-up finished
    // at once, that call is taken inside the dialog's loop, where the dialog exists.
    CDialupDisconnectingDlg dlg;
    QObject mainWindow;
    QMetaObject::invokeMethod(
        &mainWindow,
        [&] {
            if (dlg.IsRunning()) dlg.SendOk();
        },
        Qt::QueuedConnection);
    ModalScript script;
    script.Dialog([&](QDialog& d) { EXPECT_TRUE(WaitClosed(d)); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(CDialupDisconnectingDlg, EndsItselfWhenTheHangUpIsNeverReported) {
    CDialupDisconnectingDlg dlg;
    dlg.SendOk();  // while not running: nothing
    dlg.m_nTimeLimitMs = 300;
    ModalScript script;
    script.Dialog([&](QDialog& d) { EXPECT_TRUE(WaitClosed(d)); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The limit of that run does not end the next one early: it ends by the OK command.
    dlg.m_nTimeLimitMs = kDisconnectingTimeLimitMs;
    ModalScript script2;
    script2.Dialog([&](QDialog& d) {
        QTest::qWait(600);
        EXPECT_TRUE(d.isVisible());
        dlg.SendOk();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
