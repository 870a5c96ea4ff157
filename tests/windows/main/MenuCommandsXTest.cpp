// The main window's settings and help commands, chosen from menu 161 with real pointer clicks on
// an X server with a window manager, against the virtual card.
#include <QCheckBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "MenuClick.h"
#include "XTestSupport.h"
#include "windows/main/MainWindowFixture.h"
#include "windows/kit/Menus.h"
#include "BuildSettings.h"
#include "windows/rules/HelpFile.h"
#include "windows/rules/VersionText.h"
#include "windows/kit/ResText.h"

using xtest::WaitFor;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MenuCommandsX : public MainWindowTest {
protected:
    // zr5ka-cli on the card's port, the codes on standard input; its output.
    std::string Cli(const std::string& command, const std::string& input = "") {
        const std::string line = "printf '" + input + "' | " + ZR5KA_BINARY_DIR +
                                 "/zr5ka-cli --port '" + card_->link() + "' " + command +
                                 " 2>&1";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        return out;
    }
    QMenuBar* Bar() { return Window().findChild<QMenuBar*>(); }
    // Starts the utility on the card and waits for its window on the screen.
    void StartShown() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return Window().isVisible() && Window().isActiveWindow(); }));
    }
    void Choose(int id) {
        std::string why;
        ASSERT_TRUE(xtest::ChooseMenuCommand(Bar(), id, &why)) << id << ": " << why;
        EXPECT_EQ(xtest::OtherVisibleWindow(&Window()), nullptr) << "a window was left open";
    }
    bool ItemEnabled(int id) { return FindMenuCommand(Bar(), id)->isEnabled(); }
    void StartSignalDisplay() {
        Ctl<QPushButton>(1038)->click();
        ASSERT_EQ(State(), SignalWatch);
    }
    bool PortOpen() { return app_->CardModem().IsOpen(); }
    void WaitNoCard() { ASSERT_TRUE(WaitFor([&] { return State() == NoCard; })); }
};

// Waits until a dialog is on the screen with the keyboard focus, so real input reaches it.
bool ShownAndActive(QDialog& d) {
    return WaitFor([&] {
        if (!d.isActiveWindow()) d.activateWindow();
        return d.isVisible() && d.isActiveWindow();
    });
}

// A real click of the pointer on a control of the dialog; true once done, the dialog may
// have asked its question meanwhile.
bool ClickControl(QDialog& d, int id) {
    auto* w = Control<QWidget>(&d, id);
    if (!w || !ShownAndActive(d)) return false;
    // The window manager may still be placing the dialog: click where it is now.
    QTest::qWait(100);
    bool clicked = false;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // A check box or radio button reaches across its row: its indicator is at the left.
        QRect target = xtest::GlobalRect(w);
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            target.setWidth(target.height());
        const auto c = QObject::connect(b, &QAbstractButton::clicked, [&] { clicked = true; });
        const bool ok = xtest::ClickAt(target, 1) && WaitFor([&] { return clicked; });
        QObject::disconnect(c);
        return ok;
    }
    return xtest::ClickAt(xtest::GlobalRect(w), 1);
}

bool Checked(QDialog& d, int id) {
    auto* b = Control<QAbstractButton>(&d, id);
    return b && b->isChecked();
}

void SetSeconds(QDialog& d, const QString& text) {
    auto* e = Control<QLineEdit>(&d, 1004);
    ASSERT_NE(e, nullptr);
    e->setText(text);
}

void PressOk(QDialog& d) {
    Control<QPushButton>(&d, 1)->click();
}

QString LabelText(QDialog& d, int id) {
    auto* l = Control<QLabel>(&d, id);
    return l ? l->text() : QStringLiteral("<no control %1>").arg(id);
}

// Card information -----------------------------------------------------------------------------

TEST_F(MenuCommandsX, CardInformationShowsTheNumberAndVersionAndClosesThePort) {
    StartAgreeingCard({"--number", "09012345678", "--version", "2.01.007"});
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "データカード情報");
        EXPECT_EQ(LabelText(d, 1019), "電話番号 :");
        EXPECT_EQ(LabelText(d, 1020), "ソフトウェアバージョン :");
        EXPECT_EQ(LabelText(d, 1021), "09012345678");
        EXPECT_EQ(LabelText(d, 1022), "2.01.007");
        // The port is closed before the dialog opens.
        EXPECT_FALSE(PortOpen());
        Control<QPushButton>(&d, 1)->click();
    });
    Choose(ID_HELP_CARD_INFO);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(PortOpen());
}

TEST_F(MenuCommandsX, CardInformationWithoutAStoredNumberAndDuringTheSignalDisplay) {
    StartAgreeingCard({"--version", "REV 7"});
    ModalScript script;
    StartShown();
    StartSignalDisplay();
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(LabelText(d, 1021), "");
        EXPECT_EQ(LabelText(d, 1022), "REV 7");
        EXPECT_TRUE(PortOpen());  // the signal display keeps it
        Control<QPushButton>(&d, 1)->click();
    });
    Choose(ID_HELP_CARD_INFO);
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_TRUE(PortOpen());
}

TEST_F(MenuCommandsX, CardInformationOnGarbageOrNoAnswerShowsTheCommunicationError) {
    StartAgreeingCard({"--number", "09012345678"});
    ModalScript script;
    StartShown();
    // Noise in front of every answer, while the signal display holds the port.
    StartSignalDisplay();
    ASSERT_EQ(card_->Control("fault garbage=40"), 0);
    script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
    Choose(ID_HELP_CARD_INFO);
    EXPECT_TRUE(PortOpen()) << "the signal display goes on with the port";
    ASSERT_EQ(card_->Control("fault clear"), 0);
    Ctl<QPushButton>(1038)->click();
    ASSERT_EQ(State(), Ready);
    // No answer at all to the number query.
    ASSERT_EQ(card_->Control("fault silent=CNUM"), 0);
    script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
    Choose(ID_HELP_CARD_INFO);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(State(), Ready);
}

TEST_F(MenuCommandsX, CardInformationOfAFloodedOrUndecodableVersion) {
    // 300 characters, and bytes that are no UTF-8: shown cut at 64 and replaced, the dialog in
    // bounds.
    StartAgreeingCard({"--number", "0901", "--version", "R\xff\xfe" + std::string(300, 'V')});
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        const QString expected = QStringLiteral("R") + QString(2, QChar(0xFFFD)) +
                                 QString(61, QChar(0x56)) + QChar(0x2026);
        EXPECT_EQ(LabelText(d, 1022), expected);
        EXPECT_LT(d.width(), 1024);
        Control<QPushButton>(&d, 1)->click();
    });
    Choose(ID_HELP_CARD_INFO);
    EXPECT_FALSE(PortOpen());
}

TEST_F(MenuCommandsX, CardRemovedWhileTheCardInformationIsOpen) {
    StartCard(Announced(root_.path() + "/dev", {"--number", "0801111"}));
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        ASSERT_EQ(card_->Control("remove"), 0);
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; }));
        EXPECT_EQ(LabelText(d, 1021), "0801111");  // what was read stays shown
        Control<QPushButton>(&d, 1)->click();
    });
    Choose(ID_HELP_CARD_INFO);
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(ItemEnabled(ID_HELP_CARD_INFO));
    EXPECT_FALSE(PortOpen());
}

// Utility settings ----------------------------------------------------------------------------

class UtilitySettingsX : public MenuCommandsX {
protected:
    std::int32_t Saved(const char* key) {
        return platform::GetPrivateProfileInt("UTL_CONFIG", key, -99, paths_.ini);
    }
    QAction* TraySignalItem() {
        return FindMenuCommand(app_->Tray().Icon().Menu(), ID_TRAY_SIGNAL);
    }
    QPushButton* SignalButton() { return Ctl<QPushButton>(1038); }
};

TEST_F(UtilitySettingsX, EveryValueChangedIsInTheSettingsFileAfterOk) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ユーティリティ設定");
        // The defaults: start with the system, no tray start, to the front, one click, 10 s.
        EXPECT_TRUE(Checked(d, 1000));
        EXPECT_FALSE(Checked(d, 1001));
        EXPECT_TRUE(Checked(d, 1002));
        EXPECT_FALSE(Checked(d, 1022));
        EXPECT_TRUE(Checked(d, 1023));
        EXPECT_EQ(Control<QLineEdit>(&d, 1004)->text(), "10");
        for (int id : {1003, 1004, 1036}) EXPECT_TRUE(Control<QWidget>(&d, id)->isEnabled()) << id;
        // Switching the start with the system off asks; a tick back on does not.
        script.Box(IDS_AUTOSTART_OFF_CAPTION, IDS_AUTOSTART_OFF_TEXT, IDYES,
                   MB_YESNO | MB_ICONQUESTION);
        ASSERT_TRUE(ClickControl(d, 1000));
        EXPECT_FALSE(Checked(d, 1000));
        ASSERT_TRUE(ClickControl(d, 1001));
        ASSERT_TRUE(ClickControl(d, 1002));
        SetSeconds(d, "45");
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(Saved("AutoStart"), 0);
    EXPECT_EQ(Saved("IconizedStart"), 1);
    EXPECT_EQ(Saved("CardDtctRising"), 0);
    EXPECT_EQ(Saved("AntDispOneshot"), 1);
    EXPECT_EQ(Saved("AntDispOneshotTime"), 45);
    EXPECT_EQ(app_->Config().AntDispOneshotTime, 45);
    EXPECT_FALSE(PortOpen()) << "no card access";
}

TEST_F(UtilitySettingsX, NoToTheAutoStartQuestionTicksItAgain) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        script.Box(IDS_AUTOSTART_OFF_CAPTION, IDS_AUTOSTART_OFF_TEXT, IDNO);
        ASSERT_TRUE(ClickControl(d, 1000));
        EXPECT_TRUE(Checked(d, 1000));
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(Saved("AutoStart"), 1);
}

TEST_F(UtilitySettingsX, TheAlwaysModeChosenWithTheMouseAsksAndTheButtonFollowsAtOnce) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ONESHOT));
    EXPECT_GE(SignalButton()->width(), 200);
    script.Dialog([&](QDialog& d) {
        // No: back to one click, with the focus there.
        script.Box(IDS_SIGNAL_ALWAYS_CAPTION, IDS_SIGNAL_ALWAYS_TEXT, IDNO,
                   MB_YESNO | MB_ICONQUESTION);
        ASSERT_TRUE(ClickControl(d, 1022));
        EXPECT_TRUE(Checked(d, 1023));
        EXPECT_FALSE(Checked(d, 1022));
        EXPECT_EQ(d.focusWidget(), Control<QWidget>(&d, 1023));
        EXPECT_TRUE(Control<QWidget>(&d, 1004)->isEnabled());
        // Yes: the always mode, the seconds disabled.
        script.Box(IDS_SIGNAL_ALWAYS_CAPTION, IDS_SIGNAL_ALWAYS_TEXT, IDYES);
        ASSERT_TRUE(ClickControl(d, 1022));
        EXPECT_TRUE(Checked(d, 1022));
        for (int id : {1003, 1004, 1036}) EXPECT_FALSE(Control<QWidget>(&d, id)->isEnabled()) << id;
        // A second click on the mode already chosen asks nothing.
        ASSERT_TRUE(ClickControl(d, 1022));
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(Saved("AntDispOneshot"), 0);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ALWAYS));
    EXPECT_GE(SignalButton()->width(), 150);
    EXPECT_LT(SignalButton()->width(), 200);
    EXPECT_EQ(TraySignalItem()->text(), ResText(IDS_TRAY_SIGNAL_ALWAYS));
    // And back to one click, which asks nothing.
    script.Dialog([&](QDialog& d) {
        for (int id : {1003, 1004, 1036}) EXPECT_FALSE(Control<QWidget>(&d, id)->isEnabled()) << id;
        ASSERT_TRUE(ClickControl(d, 1023));
        EXPECT_TRUE(Control<QWidget>(&d, 1004)->isEnabled());
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(Saved("AntDispOneshot"), 1);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ONESHOT));
    EXPECT_GE(SignalButton()->width(), 200);
    EXPECT_EQ(TraySignalItem()->text(), ResText(IDS_TRAY_SIGNAL_ONESHOT));
}

TEST_F(UtilitySettingsX, TheAlwaysModeChosenWithTheArrowKeyAsksNothing) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        ASSERT_TRUE(ShownAndActive(d));
        Control<QWidget>(&d, 1023)->setFocus();
        ASSERT_TRUE(WaitFor([&] { return d.focusWidget() == Control<QWidget>(&d, 1023); }));
        ASSERT_TRUE(xtest::XDoTool({"key", "Up"}));
        ASSERT_TRUE(WaitFor([&] { return Checked(d, 1022); }));
        QTest::qWait(200);  // a question would have come by now
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Saved("AntDispOneshot"), 0);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ALWAYS));
}

TEST_F(UtilitySettingsX, BadSecondsAreRefusedWithTheFieldSelected) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    const QString range = QStringLiteral("10 から 60 までの整数を入力してください。");
    struct Case {
        const char* text;
        bool digits;  // a number, out of range; else not digits only
    };
    const Case cases[] = {{"abc", false}, {"1a", false},  {"-10", false},        {"+20", false},
                          {" 30", false}, {"3 0", false}, {"０", false},          {"0", true},
                          {"9", true},    {"61", true},   {"99999999999", true}, {"", true}};
    script.Dialog([&](QDialog& d) {
        auto* edit = Control<QLineEdit>(&d, 1004);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            if (c.digits)
                script.BoxText(IDS_INT_RANGE_CAPTION, range);
            else
                script.Box(IDS_DIGITS_ONLY_CAPTION, IDS_DIGITS_ONLY_TEXT, IDOK, MB_ICONWARNING);
            SetSeconds(d, QString::fromUtf8(c.text));
            PressOk(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        // Checked also when the always mode has the field disabled.
        SetSeconds(d, "5");
        script.Box(IDS_SIGNAL_ALWAYS_CAPTION, IDS_SIGNAL_ALWAYS_TEXT, IDYES);
        ASSERT_TRUE(ClickControl(d, 1022));
        script.BoxText(IDS_INT_RANGE_CAPTION, range);
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
        ASSERT_TRUE(ClickControl(d, 1023));
        SetSeconds(d, "60");
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(Saved("AntDispOneshotTime"), 60);
    EXPECT_EQ(Saved("AntDispOneshot"), 1);
}

TEST_F(UtilitySettingsX, CancelChangesNothingAndTheAlwaysModeOpensWithTheSecondsDisabled) {
    StartAgreeingCard();
    Set("UTL_CONFIG", "AntDispOneshot", "0");
    ModalScript script;
    StartShown();
    const std::string before = ReadAll(paths_.ini);
    script.Dialog([&](QDialog& d) {
        EXPECT_TRUE(Checked(d, 1022));
        for (int id : {1003, 1004, 1036}) EXPECT_FALSE(Control<QWidget>(&d, id)->isEnabled()) << id;
        ASSERT_TRUE(ClickControl(d, 1023));
        ASSERT_TRUE(ClickControl(d, 1001));
        SetSeconds(d, "33");
        Control<QPushButton>(&d, 2)->click();
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(ReadAll(paths_.ini), before);
    EXPECT_EQ(app_->Config().AntDispOneshot, 0);
    EXPECT_EQ(app_->Config().IconizedStart, 0);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ALWAYS));
}

TEST_F(UtilitySettingsX, TheModeChangedDuringTheSignalDisplay) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    StartSignalDisplay();
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_STOP_ONESHOT));
    // To the always mode: the stop text of that mode at once, and the display no longer ends
    // by itself.
    script.Dialog([&](QDialog& d) {
        script.Box(IDS_SIGNAL_ALWAYS_CAPTION, IDS_SIGNAL_ALWAYS_TEXT, IDYES);
        ASSERT_TRUE(ClickControl(d, 1022));
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_STOP_ALWAYS));
    EXPECT_EQ(TraySignalItem()->text(), ResText(IDS_TRAY_SIGNAL_ALWAYS));
    EXPECT_TRUE(TraySignalItem()->isChecked());
    // Back to one click with 10 s: the display ends by itself 10 s later.
    script.Dialog([&](QDialog& d) {
        ASSERT_TRUE(ClickControl(d, 1023));
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_STOP_ONESHOT));
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_TRUE(WaitFor([&] { return State() == Ready; }, 15000));
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(SignalButton()->text(), ResText(IDS_SIGNAL_BUTTON_ONESHOT));
}

TEST_F(UtilitySettingsX, CardRemovedWhileTheSettingsAreOpen) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        ASSERT_EQ(card_->Control("remove"), 0);
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; }));
        EXPECT_TRUE(d.isVisible()) << "the settings need no card";
        SetSeconds(d, "25");
        PressOk(d);
    });
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(State(), NoCard);
    EXPECT_EQ(Saved("AntDispOneshotTime"), 25);
    EXPECT_FALSE(SignalButton()->isEnabled());
}

TEST_F(UtilitySettingsX, ASettingsFileThatCannotBeWrittenIsSaid) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    // The file replaced by a folder: it can no longer be replaced.
    std::filesystem::remove(paths_.ini);
    std::filesystem::create_directory(paths_.ini);
    script.Dialog([&](QDialog& d) {
        SetSeconds(d, "20");
        PressOk(d);
    });
    script.Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT);
    Choose(ID_SET_UTILITY);
    EXPECT_EQ(app_->Config().AntDispOneshotTime, 20) << "in force until the next start";
}

// PIN check and PIN change -------------------------------------------------------------------

class PinCommandsX : public MenuCommandsX {
protected:
    // The PIN check dialog: the other setting chosen with the pointer, then OK.
    std::function<void(QDialog&)> SwitchTo(int radioId, int current) {
        return [this, radioId, current](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "PINコード認証設定");
            EXPECT_TRUE(Checked(d, current));
            auto* ok = Control<QPushButton>(&d, 1);
            EXPECT_FALSE(ok->isEnabled());
            ASSERT_TRUE(ClickControl(d, radioId));
            EXPECT_TRUE(ok->isEnabled());
            ASSERT_TRUE(ClickControl(d, current));
            EXPECT_FALSE(ok->isEnabled()) << "the card's own setting again";
            ASSERT_TRUE(ClickControl(d, radioId));
            ok->click();
        };
    }
    static std::function<void(QDialog&)> Change(const std::string& current,
                                                const std::string& newPin,
                                                const std::string& confirm,
                                                const char* count = nullptr) {
        return [=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "PINコード変更");
            if (count) {
                EXPECT_EQ(LabelText(d, 1029).toStdString(), count);
            }
            Control<QLineEdit>(&d, 1033)->setText(QString::fromStdString(current));
            Control<QLineEdit>(&d, 1034)->setText(QString::fromStdString(newPin));
            Control<QLineEdit>(&d, 1035)->setText(QString::fromStdString(confirm));
            Control<QPushButton>(&d, 1)->click();
        };
    }
};

TEST_F(PinCommandsX, PinCheckSwitchedOnWithAWrongPinOnTheWayThenOffAgain) {
    StartAgreeingCard({"--pin", "1234"});
    ModalScript script;
    StartShown();
    EXPECT_FALSE(ItemEnabled(ID_SET_PIN_CHANGE));
    script.Dialog(SwitchTo(1025, 1026))
        .Dialog(Pin("1111", "3 回"))
        .Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, IDOK, MB_ICONERROR)
        .Dialog(Pin("1234", "2 回"));
    Choose(ID_SET_PIN_LOCK);
    EXPECT_TRUE(Card().State().m_bPinLockOn);
    EXPECT_TRUE(ItemEnabled(ID_SET_PIN_CHANGE));
    EXPECT_FALSE(PortOpen());
    EXPECT_NE(Cli("lock-state").find("lock=on"), std::string::npos);

    // Off again; a cancelled PIN leaves the setting dialog open to cancel too.
    script.Dialog([&](QDialog& d) {
        SwitchTo(1026, 1025)(d);
        EXPECT_TRUE(d.isVisible()) << "the PIN was cancelled";
        Control<QPushButton>(&d, 2)->click();
    }).Dialog(Cancel());
    Choose(ID_SET_PIN_LOCK);
    EXPECT_TRUE(Card().State().m_bPinLockOn);
    script.Dialog(SwitchTo(1026, 1025)).Dialog(Pin("1234", "3 回"));
    Choose(ID_SET_PIN_LOCK);
    EXPECT_FALSE(Card().State().m_bPinLockOn);
    EXPECT_FALSE(ItemEnabled(ID_SET_PIN_CHANGE));
    EXPECT_NE(Cli("lock-state").find("lock=off"), std::string::npos);
    EXPECT_EQ(State(), Ready);
}

TEST_F(PinCommandsX, ThePinBlockedWhileSwitchingTheCheckMovesToThePukState) {
    StartAgreeingCard({"--pin", "1234", "--puk", "87654321"});
    ModalScript script;
    StartShown();
    StartSignalDisplay();
    script.Dialog(SwitchTo(1025, 1026))
        .Dialog(Pin("1111", "3 回"))
        .Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT)
        .Dialog(Pin("2222", "2 回"))
        .Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT)
        .Dialog(Pin("3333", "1 回"))
        .Box(IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, IDOK, MB_ICONERROR);
    Choose(ID_SET_PIN_LOCK);
    EXPECT_EQ(State(), PukNotEntered);
    EXPECT_FALSE(PortOpen()) << "the signal display was ended";
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(IDS_SIGNAL_BUTTON_ONESHOT));
    for (int id : {ID_SET_PIN_LOCK, ID_SET_PIN_CHANGE, ID_HELP_CARD_INFO, ID_SET_DIALUP})
        EXPECT_FALSE(ItemEnabled(id)) << id;
    EXPECT_TRUE(ItemEnabled(ID_CARD_REMOVE));
    // The card wants its PUK now, and takes it with a new PIN.
    EXPECT_NE(Cli("pin-status").find("state=puk"), std::string::npos);
    EXPECT_NE(Cli("enter-pin", "87654321\\n4321\\n").find("result=0x0000"), std::string::npos);
}

TEST_F(PinCommandsX, PinChangedWithWrongAndMalformedCodesOnTheWay) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1234"));
    StartShown();
    ASSERT_TRUE(ItemEnabled(ID_SET_PIN_CHANGE));
    script.Dialog([&](QDialog& d) {
        Change("1111", "5678", "5678", "3 回")(d);
        // Wrong current PIN: asked again with the new count, the fields emptied.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(LabelText(d, 1029), "2 回");
        for (int id : {1033, 1034, 1035}) EXPECT_EQ(Control<QLineEdit>(&d, id)->text(), "");
        EXPECT_EQ(d.focusWidget(), Control<QWidget>(&d, 1033));
        // Wrong forms and differing new PINs never reach the card (the count stays).
        const char* wrong[][3] = {{"123", "5678", "5678"},      {"1234", "123456789", "123456789"},
                                  {"12a4", "5678", "5678"},     {"1234", "56 78", "56 78"},
                                  {"", "5678", "5678"},         {"1234", "", ""}};
        for (const auto& w : wrong) {
            script.Box(IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT, IDOK,
                       MB_ICONERROR);
            Change(w[0], w[1], w[2])(d);
            EXPECT_TRUE(d.isVisible()) << w[0] << "/" << w[1];
            EXPECT_EQ(Control<QLineEdit>(&d, 1033)->text(), "");
        }
        script.Box(IDS_NEW_PIN_DIFFER_CAPTION, IDS_NEW_PIN_DIFFER_TEXT, IDOK, MB_ICONERROR);
        Change("1234", "5678", "5679")(d);
        EXPECT_EQ(LabelText(d, 1029), "2 回");
        Change("1234", "5678", "5678")(d);
    });
    script.Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, IDOK, MB_ICONERROR);
    Choose(ID_SET_PIN_CHANGE);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(PortOpen());
    // Powered up again, the card asks for the new PIN.
    ASSERT_EQ(card_->Control("remove"), 0);
    ASSERT_EQ(card_->Control("insert"), 0);
    EXPECT_NE(Cli("pin-status").find("state=pin"), std::string::npos);
    EXPECT_NE(Cli("enter-pin", "1234\\n").find("result=0x4010"), std::string::npos);
    EXPECT_NE(Cli("enter-pin", "5678\\n").find("result=0x0000"), std::string::npos);
}

TEST_F(PinCommandsX, ThePinBlockedWhileChangingItMovesToThePukState) {
    StartAgreeingCard({"--pin", "1234", "--puk", "87654321", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1234"));
    StartShown();
    script.Dialog([&](QDialog& d) {
        Change("1111", "5678", "5678", "3 回")(d);
        Change("2222", "5678", "5678", "2 回")(d);
        Change("3333", "5678", "5678", "1 回")(d);
    });
    script.Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT)
        .Box(IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT)
        .Box(IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT);
    Choose(ID_SET_PIN_CHANGE);
    EXPECT_EQ(State(), PukNotEntered);
    EXPECT_FALSE(PortOpen());
    EXPECT_NE(Cli("pin-status").find("state=puk"), std::string::npos);
    EXPECT_NE(Cli("enter-pin", "87654321\\n4321\\n").find("result=0x0000"), std::string::npos);
    EXPECT_NE(Cli("lock-state").find("lock=on"), std::string::npos);
}

TEST_F(PinCommandsX, PinChangeWithThePinCheckSwitchedOffMeanwhileIsRefused) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1234"));
    StartShown();
    ASSERT_TRUE(ItemEnabled(ID_SET_PIN_CHANGE));
    // Another program switches the check off while the port is free.
    EXPECT_NE(Cli("set-lock off", "1234\\n").find("result=0x0000"), std::string::npos);
    script.Box(IDS_PIN_CHANGE_REFUSED_CAPTION, IDS_PIN_CHANGE_REFUSED_TEXT, IDOK, MB_ICONWARNING);
    Choose(ID_SET_PIN_CHANGE);
    EXPECT_FALSE(Card().State().m_bPinLockOn);
    EXPECT_FALSE(ItemEnabled(ID_SET_PIN_CHANGE));
    EXPECT_FALSE(PortOpen());
}

TEST_F(PinCommandsX, CardRemovedWhileThePinDialogsAreOpen) {
    StartCard(Announced(root_.path() + "/dev", {"--pin", "1234", "--lock", "on"}));
    ModalScript script;
    script.Dialog(Pin("1234"));
    StartShown();
    auto remove = [&] {
        ASSERT_EQ(card_->Control("remove"), 0);
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; }));
    };
    // The PIN check dialog: its next card command fails and it closes.
    script.Dialog([&](QDialog& d) {
        ASSERT_TRUE(ClickControl(d, 1026));
        remove();
        script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
        Control<QPushButton>(&d, 1)->click();
        EXPECT_FALSE(d.isVisible());
    });
    Choose(ID_SET_PIN_LOCK);
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(PortOpen());

    // The card back; the PIN asked for by the window's preparation.
    script.Dialog(Pin("1234"));
    ASSERT_EQ(card_->Control("insert"), 0);
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }));
    // Gone while the PIN entry inside the PIN check dialog is open.
    script.Dialog(SwitchTo(1026, 1025)).Dialog([&](QDialog& d) {
        remove();
        script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
        Pin("1234")(d);
    });
    Choose(ID_SET_PIN_LOCK);
    EXPECT_EQ(State(), NoCard);

    script.Dialog(Pin("1234"));
    ASSERT_EQ(card_->Control("insert"), 0);
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }));
    // The PIN change dialog.
    script.Dialog([&](QDialog& d) {
        remove();
        script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
        Change("1234", "5678", "5678")(d);
        EXPECT_FALSE(d.isVisible());
    });
    Choose(ID_SET_PIN_CHANGE);
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(PortOpen());
}

// Version and help ------------------------------------------------------------------------------

TEST_F(MenuCommandsX, VersionFromTheHelpMenuAndFromTheWindowsContextMenu) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    const QString version = ResText(IDS_UTILITY_VERSION_PREFIX) +
                            QString::fromStdString(FormatUtilityVersion(ZR5KA_PROJECT_VERSION));
    auto check = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "バージョン情報 VOLANTE ZR5KA ユーティリティ");
        EXPECT_EQ(LabelText(d, 1034), "VOLANTE ZR5KA ユーティリティ");
        EXPECT_EQ(LabelText(d, 1008), version);
        EXPECT_FALSE(LabelText(d, 1035).isEmpty());
        Control<QPushButton>(&d, 1)->click();
    };
    script.Dialog(check);
    Choose(ID_HELP_VERSION);

    // Item 16 of the system menu: a right click on the window opens its context menu, whose
    // own event loop runs until an item is chosen; the item is clicked from inside that loop.
    script.Dialog(check);
    bool chosen = false, handled = false;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A click that went astray must not leave the menu's loop running for ever.
        if (++ticks > 400 && popup) popup->close();
        if (chosen || !popup || !popup->isVisible()) return;
        QAction* item = nullptr;
        for (QAction* a : popup->actions())
            if (a->data().toInt() == 16) item = a;
        if (!item) return;
        chosen = true;
        EXPECT_EQ(item->text(), ResText(IDS_ABOUT_MENU_ITEM));
        QObject::connect(item, &QAction::triggered, [&] { handled = true; });
        xtest::ClickAt(xtest::GlobalRect(popup, popup->actionGeometry(item)), 1);
    });
    poll.start(50);
    ASSERT_TRUE(xtest::ClickAt(xtest::GlobalRect(Ctl<QLabel>(1037)), 3));
    EXPECT_TRUE(WaitFor([&] { return handled && !QApplication::activePopupWidget(); }));
    poll.stop();
    EXPECT_EQ(xtest::OtherVisibleWindow(&Window()), nullptr);
}

class HelpX : public MenuCommandsX {
protected:
    void SetUp() override {
        MenuCommandsX::SetUp();
        bin_ = root_.path() + "/bin";
        ::mkdir(bin_.c_str(), 0700);
        record_ = root_.path() + "/opened";
    }
    // A stand-in for the desktop's browser: xdg-open that notes what it was given.
    void StandInBrowser() {
        const std::string script = bin_ + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record_ << "'\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (bin_ + ":" + ::getenv("PATH")).c_str(), 1);
    }
    std::string bin_, record_;
};

TEST_F(HelpX, TheManualOpensInTheDesktopsBrowser) {
    StartAgreeingCard();
    StandInBrowser();
    ModalScript script;
    StartShown();
    Choose(ID_HELP_HELP);
    const std::string manual = FindHelpFile(ZR5KA_BINARY_DIR);
    ASSERT_FALSE(manual.empty());
    EXPECT_TRUE(WaitFor([&] { return !ReadAll(record_).empty(); }));
    EXPECT_EQ(ReadAll(record_), "file://" + manual + "\n");
    const std::string html = ReadAll(manual);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    for (const char* topic : {"PUK", "dip", "modprobe ppp_async", "691", "締日", "タスクトレイ"})
        EXPECT_NE(html.find(topic), std::string::npos) << topic;
}

TEST_F(HelpX, WithoutABrowserTheMessageSaysWhereTheManualIs) {
    StartAgreeingCard();
    const std::string path = ::getenv("PATH");
    ModalScript script;
    StartShown();
    // Nothing to open it with: only the test's own pointer tool is on the path.
    const std::string xdotool = QStandardPaths::findExecutable("xdotool").toStdString();
    ASSERT_FALSE(xdotool.empty());
    ASSERT_EQ(::symlink(xdotool.c_str(), (bin_ + "/xdotool").c_str()), 0);
    ::setenv("PATH", bin_.c_str(), 1);
    const std::string manual = FindHelpFile(ZR5KA_BINARY_DIR);
    script.BoxText(IDS_HELP_CAPTION, ResFormat(IDS_HELP_NO_BROWSER_TEXT, QString::fromStdString(manual)));
    Choose(ID_HELP_HELP);
    ::setenv("PATH", path.c_str(), 1);
}

// Every item of menu 161 ---------------------------------------------------------------------------

TEST_F(MenuCommandsX, TheCardMenuInReady) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    // Connect asks first (No: nothing dialled); remove asks too.
    script.BoxCaption(IDS_CONNECT_CONFIRM_CAPTION, IDNO);
    Choose(ID_CARD_CONNECT);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(PortOpen());
    // The signal display is not in the card menu: button 1038 and the tray start it.
    EXPECT_EQ(xtest::MenuHolding(Bar(), FindMenuCommand(Bar(), ID_CARD_SIGNAL)), nullptr);
    // Exit ends the utility.
    Choose(ID_CARD_EXIT);
    EXPECT_TRUE(WaitFor([&] { return !Window().isVisible(); }));
}

TEST_F(MenuCommandsX, RemoveFromTheCardMenuEjectsTheCard) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    StartShown();
    script.Box(IDS_REMOVE_CARD_CAPTION, IDS_REMOVE_CARD_TEXT, IDOK, MB_ICONINFORMATION);
    Choose(ID_CARD_REMOVE);
    EXPECT_TRUE(WaitFor([&] { return State() == NoCard; }));
    EXPECT_FALSE(ItemEnabled(ID_CARD_REMOVE));
}

TEST_F(MenuCommandsX, ItemsAreGrayedWhereTheCardStateSays) {
    const int never[] = {ID_CARD_EXIT, ID_SET_UTILITY, ID_SET_HISTORY, ID_SET_TOTALS,
                         ID_HELP_VERSION, ID_HELP_HELP};
    const int cardOnly[] = {ID_CARD_REMOVE, ID_SET_DIALUP, ID_SET_PIN_LOCK, ID_HELP_CARD_INFO};
    {
        SCOPED_TRACE("NoCard");
        ModalScript script;
        StartShown();
        for (int id : never) EXPECT_TRUE(ItemEnabled(id)) << id;
        for (int id : cardOnly) EXPECT_FALSE(ItemEnabled(id)) << id;
        for (int id : {ID_CARD_CONNECT, ID_SET_PIN_CHANGE, ID_SET_DIALUP_STATUS,
                       ID_CARD_ENTER_CODE})
            EXPECT_FALSE(ItemEnabled(id)) << id;
        Stop();
    }
    {
        SCOPED_TRACE("Ready with the PIN check on");
        StartAgreeingCard({"--pin", "1234", "--lock", "on"});
        ModalScript script;
        script.Dialog(Pin("1234"));
        StartShown();
        for (int id : never) EXPECT_TRUE(ItemEnabled(id)) << id;
        for (int id : cardOnly) EXPECT_TRUE(ItemEnabled(id)) << id;
        EXPECT_TRUE(ItemEnabled(ID_CARD_CONNECT));
        EXPECT_TRUE(ItemEnabled(ID_SET_PIN_CHANGE));
        EXPECT_FALSE(ItemEnabled(ID_SET_DIALUP_STATUS));
        EXPECT_FALSE(ItemEnabled(ID_CARD_ENTER_CODE));
        // The signal display keeps them as they are.
        StartSignalDisplay();
        for (int id : cardOnly) EXPECT_TRUE(ItemEnabled(id)) << id;
        Ctl<QPushButton>(1038)->click();
        Stop();
    }
    {
        SCOPED_TRACE("PinNotEntered");
        card_.reset();
        StartAgreeingCard({"--pin", "1234", "--lock", "on"});
        ModalScript script;
        script.Dialog(Cancel());
        StartShown();
        ASSERT_EQ(State(), PinNotEntered);
        for (int id : never) EXPECT_TRUE(ItemEnabled(id)) << id;
        EXPECT_TRUE(ItemEnabled(ID_CARD_REMOVE));
        for (int id : {ID_CARD_CONNECT, ID_SET_DIALUP, ID_SET_PIN_LOCK, ID_SET_PIN_CHANGE,
                       ID_SET_DIALUP_STATUS, ID_HELP_CARD_INFO})
            EXPECT_FALSE(ItemEnabled(id)) << id;
        // The way back to the PIN, chosen with the pointer.
        EXPECT_TRUE(ItemEnabled(ID_CARD_ENTER_CODE));
        script.Dialog(Pin("1234"));
        Choose(ID_CARD_ENTER_CODE);
        EXPECT_TRUE(WaitFor([&] { return State() == Ready; }));
        EXPECT_FALSE(ItemEnabled(ID_CARD_ENTER_CODE));
    }
}

}  // namespace
