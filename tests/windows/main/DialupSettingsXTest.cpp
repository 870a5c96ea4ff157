// The dial-up settings (menu command 32791) on a real X server with a window manager, against
// the virtual card: the sheet's buttons, rows, tabs and fields used with the real pointer and
// keyboard (xdotool), and what the card, the phonebook, the store and the settings file hold
// afterwards read back with zr5ka-cli once the utility has closed the port.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/wait.h>

#include "MenuClick.h"
#include "XTestSupport.h"
#include "windows/main/MainWindowFixture.h"
#include "platform/DeviceTestFiles.h"
#include "platform/ppp/RasPhonebook.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResText.h"
#include "dialup/DialupResultPrint.h"

using xtest::GlobalRect;
using xtest::WaitFor;

namespace {

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// zr5ka-cli with these arguments on the test's data folder; its standard output.
std::string Cli(const std::vector<std::string>& args) {
    std::string cmd = Quote(std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli");
    for (const auto& a : args) cmd += " " + Quote(a);
    std::string out;
    if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

bool HasLine(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

bool OnScreen(QWidget* w) {
    return WaitFor([w] {
        QWindow* h = w->window()->windowHandle();
        return w->isVisible() && h && h->isExposed();
    });
}

// A real click on a button; returns once its handler, with the dialogs it opened, is done.
void Press(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(OnScreen(b)) << b->text().toStdString();
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    bool done = false;
    const auto c = QObject::connect(b, &QAbstractButton::clicked, [&] { done = true; });
    // A loaded machine may lose a click while the window is still being placed: again.
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
        ASSERT_TRUE(xtest::ClickAt(GlobalRect(b), 1));
        WaitFor([&] { return done; }, 5000);
    }
    QObject::disconnect(c);
    EXPECT_TRUE(done) << "the click on " << b->text().toStdString() << " was not handled";
}

// Types text into an edit with the keyboard, after clearing it.
void TypeInto(QLineEdit* e, const std::string& text) {
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(OnScreen(e));
    for (int attempt = 0; attempt < 3 && !e->hasFocus(); ++attempt) {
        ASSERT_TRUE(xtest::ClickAt(GlobalRect(e), 1));
        WaitFor([e] { return e->hasFocus(); }, 3000);
    }
    ASSERT_TRUE(e->hasFocus());
    ASSERT_TRUE(xtest::XDoTool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(WaitFor([e] { return e->text().isEmpty(); }));
    if (!text.empty()) {
        ASSERT_TRUE(xtest::XDoTool({"type", "--delay", "5", "--", QString::fromStdString(text)}));
    }
}
void TypeAndWait(QLineEdit* e, const std::string& text) {
    TypeInto(e, text);
    EXPECT_TRUE(WaitFor([&] { return e->text().toStdString() == text; }))
        << "typed " << text << ", the field holds " << e->text().toStdString();
}

QTreeWidget* EntryList(QDialog& sheet) {
    return Control<QTreeWidget>(&sheet, 1047);
}

// Selects row k of the entry list with a click.
void ClickRow(QDialog& sheet, int k, bool twice = false) {
    QTreeWidget* list = EntryList(sheet);
    ASSERT_TRUE(OnScreen(list));
    const QRect r = list->visualItemRect(list->topLevelItem(k));
    const QRect global = GlobalRect(list->viewport(), r);
    ASSERT_TRUE(xtest::MovePointerTo(global));
    ASSERT_TRUE(xtest::XDoTool(twice ? QStringList{"click", "--repeat", "2", "--delay", "60", "1"}
                                     : QStringList{"click", "1"}));
    if (!twice) {
        ASSERT_TRUE(WaitFor([&] { return list->currentItem() == list->topLevelItem(k); }));
    }
}

void ClickTab(QDialog& sheet, int index) {
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    ASSERT_TRUE(OnScreen(bar));
    ASSERT_TRUE(xtest::ClickAt(GlobalRect(bar, bar->tabRect(index)), 1));
    QTest::qWait(200);  // the tab's change and the check when a page is left
}

// Chooses an item of a combo box with the pointer: the box, then the item in its list.
void ChooseItem(QComboBox* box, int index) {
    ASSERT_TRUE(OnScreen(box));
    ASSERT_TRUE(xtest::ClickAt(GlobalRect(box), 1));
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }));
    QTest::qWait(100);
    const QRect r = view->visualRect(view->model()->index(index, 0));
    ASSERT_TRUE(xtest::ClickAt(GlobalRect(view->viewport(), r), 1));
    ASSERT_TRUE(WaitFor([&] { return box->currentIndex() == index && !view->isVisible(); }));
}

QString RowText(QDialog& sheet, int k) {
    return EntryList(sheet)->topLevelItem(k)->text(1);
}

QPushButton* Button(QWidget& w, int id) {
    return Control<QPushButton>(&w, id);
}

// The entry dialog with a name, user name and password typed, then OK.
std::function<void(QDialog&)> TypeEntry(std::string name, std::string user, std::string password) {
    return [=](QDialog& d) {
        if (!name.empty()) TypeAndWait(Control<QLineEdit>(&d, 1056), name);
        TypeAndWait(Control<QLineEdit>(&d, 1053), user);
        TypeInto(Control<QLineEdit>(&d, 1054), password);
        EXPECT_TRUE(WaitFor(
            [&] { return Control<QLineEdit>(&d, 1054)->text().toStdString() == password; }));
        Press(Button(d, 1));
    };
}

class DialupSettingsX : public MainWindowTest {
protected:
    QMenuBar* Bar() { return Window().findChild<QMenuBar*>(); }
    void StartShown() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return Window().isVisible() && Window().isActiveWindow(); }));
    }
    // Chooses 32791 with the pointer; the sheet is driven by the script's next dialog.
    void ChooseDialupSettings() {
        std::string why;
        ASSERT_TRUE(xtest::ChooseMenuCommand(Bar(), ID_SET_DIALUP, &why)) << why;
        EXPECT_EQ(xtest::OtherVisibleWindow(&Window()), nullptr) << "a window was left open";
        EXPECT_FALSE(app_->CardModem().IsOpen()) << "the port is closed after the command";
        EXPECT_FALSE(Card().State().m_bDialupSettingsOpen);
    }
    std::string Contexts() { return Cli({"--port", card_->link(), "contexts"}); }
    std::string Entries() { return Cli({"entries"}); }
    std::string Settings() { return Cli({"settings"}); }
};

// Adding an entry in a free slot writes the card's context, the phonebook and the store;
// Cancel has become Close.
TEST_F(DialupSettingsX, AddInAFreeSlotReachesTheCardThePhonebookAndTheStore) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        EXPECT_EQ(sheet.windowTitle(), ResText(IDS_DIALUP_SHEET_CAPTION));
        ASSERT_TRUE(OnScreen(&sheet));
        EXPECT_EQ(RowText(sheet, 0).toStdString(), kDefaultApn);
        ClickRow(sheet, 2);
        EXPECT_EQ(Button(sheet, 1050)->text(), "追加");
        EXPECT_FALSE(Button(sheet, 1049)->isEnabled());
        Press(Button(sheet, 1050));
        EXPECT_EQ(RowText(sheet, 2), "c.example");
        EXPECT_EQ(Button(sheet, 2)->text(), "閉じる");
        EXPECT_EQ(Button(sheet, 1050)->text(), "編集");
        EXPECT_TRUE(Button(sheet, 1049)->isEnabled());
        Press(Button(sheet, 1));
    });
    script.Dialog(TypeEntry("c.example", "a\"b=c'd", "p=\"w'd"));
    ChooseDialupSettings();
    EXPECT_EQ(Card().State().m_entryNames[2], "c.example");

    EXPECT_TRUE(HasLine(Contexts(), "slot2=c.example")) << Contexts();
    EXPECT_TRUE(HasLine(Entries(), "slot2=c.example")) << Entries();
    const std::string show = Cli({"entry-show", "c.example"});
    EXPECT_TRUE(HasLine(show, "user=a\"b=c'd")) << show;
    EXPECT_TRUE(HasLine(show, "phone=*99***3#")) << show;
    EXPECT_TRUE(HasLine(show, "password=set")) << show;
    // The store's password is the one typed (the dial takes the store's).
    const int slot = app_->Dialup().Store().FindEntrySlot("c.example");
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(app_->Dialup().Store().EntryPassword(slot), "p=\"w'd");
    EXPECT_TRUE(HasLine(Settings(), "EntryIndex=0"));
}

// Renaming an entry rewrites its context; changing only the user name leaves the card alone.
TEST_F(DialupSettingsX, EditRenamesOnTheCardAndCredentialsStayOffIt) {
    StartAgreeingCard({"--context", "2=b.example"});
    PrepareDataFolder(paths_);
    {
        CDialupManager m;
        m.Initialize(paths_.dat.c_str(), paths_.pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
        ASSERT_EQ(m.Store().CreateEntry(0, kDefaultApn, "qw", "qw", "*99***1#"),
                  DialupCode::Success);
        ASSERT_EQ(m.Store().CreateEntry(1, "b.example", "ub", "pb", "*99***2#"),
                  DialupCode::Success);
    }
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickRow(sheet, 1, true);  // a double-click edits
        EXPECT_TRUE(WaitFor([&] { return RowText(sheet, 1) == "bb.example"; }));
        ClickRow(sheet, 0);
        Press(Button(sheet, 1050));
        EXPECT_EQ(RowText(sheet, 0).toStdString(), kDefaultApn);
        Press(Button(sheet, 1));
    });
    script.Dialog([](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(&d, 1053)->text(), "ub");
        TypeAndWait(Control<QLineEdit>(&d, 1056), "bb.example");
        Press(Button(d, 1));
    });
    script.Dialog([](QDialog& d) {
        // The X server's keyboard has no kana: the non-ASCII part comes as an input method
        // commits it.
        auto* user = Control<QLineEdit>(&d, 1053);
        TypeAndWait(user, std::string(200, 'x'));
        user->setCursorPosition(0);
        user->insert(QStringLiteral("ユーザ"));
        TypeAndWait(Control<QLineEdit>(&d, 1054), "new-secret");
        Press(Button(d, 1));
    });
    ASSERT_EQ(card_->Control("fault silent=CGDCONT=1,"), 0);  // context 1 must not be written
    ChooseDialupSettings();
    ASSERT_EQ(card_->Control("fault clear"), 0);
    const std::string contexts = Contexts();
    EXPECT_TRUE(HasLine(contexts, std::string("slot0=") + kDefaultApn)) << contexts;
    EXPECT_TRUE(HasLine(contexts, "slot1=bb.example")) << contexts;
    EXPECT_TRUE(HasLine(Entries(), "slot1=bb.example")) << Entries();
    EXPECT_TRUE(HasLine(Cli({"entry-show", "b.example"}), "result=623"));
    EXPECT_TRUE(HasLine(Cli({"entry-show", "bb.example"}), "user=ub"));
    const std::string show = Cli({"entry-show", kDefaultApn});
    EXPECT_TRUE(HasLine(show, "user=\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6" + std::string(200, 'x')))
        << show;
}

// Deleting entry 5 frees its slot; deleting entry 1 puts the operator's default back.
TEST_F(DialupSettingsX, DeleteFreesTheSlotAndEntry1ComesBackAsTheDefault) {
    StartCard({"--context", "5=e.example", "--context", "1=a.example"});
    ModalScript script;
    PrepareDataFolder(paths_);
    {
        CDialupManager m;
        m.Initialize(paths_.dat.c_str(), paths_.pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
        ASSERT_EQ(m.Store().CreateEntry(0, "a.example", "ua", "pa", "*99***1#"),
                  DialupCode::Success);
        ASSERT_EQ(m.Store().CreateEntry(4, "e.example", "ue", "pe", "*99***5#"),
                  DialupCode::Success);
    }
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickRow(sheet, 4);
        Press(Button(sheet, 1049));
        EXPECT_EQ(RowText(sheet, 4), "");
        EXPECT_FALSE(Button(sheet, 1049)->isEnabled());
        EXPECT_EQ(Button(sheet, 1050)->text(), "追加");
        ClickRow(sheet, 0);
        Press(Button(sheet, 1049));  // answered No: nothing happens
        EXPECT_EQ(RowText(sheet, 0), "a.example");
        Press(Button(sheet, 1049));
        EXPECT_EQ(RowText(sheet, 0).toStdString(), kDefaultApn);
        Press(Button(sheet, 2));  // Close
    });
    script.BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "e.example"), IDYES);
    script.BoxText(IDS_ENTRY1_DELETE_CAPTION, ResFormat(IDS_ENTRY1_DELETE_TEXT, kDefaultApn), IDNO);
    script.BoxText(IDS_ENTRY1_DELETE_CAPTION, ResFormat(IDS_ENTRY1_DELETE_TEXT, kDefaultApn),
                   IDYES);
    ChooseDialupSettings();
    const std::string contexts = Contexts();
    EXPECT_TRUE(HasLine(contexts, std::string("slot0=") + kDefaultApn)) << contexts;
    EXPECT_TRUE(HasLine(contexts, "slot4=")) << contexts;
    const std::string entries = Entries();
    EXPECT_TRUE(HasLine(entries, std::string("slot0=") + kDefaultApn)) << entries;
    EXPECT_TRUE(HasLine(entries, "slot4=")) << entries;
    EXPECT_TRUE(HasLine(Cli({"entry-show", "a.example"}), "result=623"));
    // Closed with Cancel (Close): the settings file is written all the same.
    EXPECT_TRUE(HasLine(Settings(), "PacketSize=128"));
}

// Reset leaves one entry and one context; the current entry goes back to 1.
TEST_F(DialupSettingsX, ResetLeavesTheFactoryState) {
    StartAgreeingCard({"--context", "3=c.example"});
    PrepareDataFolder(paths_);
    {
        CDialupManager m;
        m.Initialize(paths_.dat.c_str(), paths_.pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
        ASSERT_EQ(m.Store().CreateEntry(0, kDefaultApn, "qw", "qw", "*99***1#"),
                  DialupCode::Success);
        ASSERT_EQ(m.Store().CreateEntry(2, "c.example", "uc", "pc", "*99***3#"),
                  DialupCode::Success);
    }
    Set("DUP_CONFIG", "EntryIndex", "2");
    ModalScript script;
    StartShown();
    EXPECT_EQ(Ctl<QComboBox>(1057)->currentText(), "c.example");
    script.Dialog([&](QDialog& sheet) {
        EXPECT_EQ(Control<QComboBox>(&sheet, 1045)->currentText(), "c.example");
        Press(Button(sheet, 1048));
        EXPECT_EQ(RowText(sheet, 2), "");
        EXPECT_EQ(Control<QComboBox>(&sheet, 1045)->count(), 1);
        Press(Button(sheet, 1));
    });
    script.Box(IDS_ENTRIES_RESET_CAPTION, IDS_ENTRIES_RESET_TEXT, IDYES,
               MB_YESNO | MB_ICONQUESTION);
    ChooseDialupSettings();
    const std::string contexts = Contexts();
    EXPECT_TRUE(HasLine(contexts, std::string("slot0=") + kDefaultApn)) << contexts;
    EXPECT_TRUE(HasLine(contexts, "slot2=")) << contexts;
    EXPECT_TRUE(HasLine(Entries(), "slot2=")) << Entries();
    EXPECT_TRUE(HasLine(Settings(), "EntryIndex=0")) << Settings();
    EXPECT_EQ(Ctl<QComboBox>(1057)->currentText().toStdString(), kDefaultApn);
}

// The card goes away between the port's opening and the write: the write error, and neither the
// phonebook nor the store holds the new entry (also one that 詳細設定 had created).
TEST_F(DialupSettingsX, ACardVanishingDuringTheWriteLeavesNothingHalfWritten) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickRow(sheet, 3);
        // The card answers the port's two set-up commands, then is gone before the write.
        FILE* p = ::popen(
            (CardSimProcess::Binary() + " --control " + Quote(card_->link()) + " status").c_str(),
            "r");
        char line[512] = {};
        ASSERT_NE(p, nullptr);
        ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
        ::pclose(p);
        const char* at = std::strstr(line, "commands=");
        ASSERT_NE(at, nullptr) << line;
        const int commands = std::atoi(at + 9);
        // The write is sent and never answered: the card is gone 200 ms after the answer
        // before it.
        ASSERT_EQ(card_->Control("fault silent=CGDCONT=4,"), 0);
        ASSERT_EQ(card_->Control("fault close-after=" + std::to_string(commands + 2)), 0);
        Press(Button(sheet, 1050));
        EXPECT_EQ(RowText(sheet, 3), "");
        EXPECT_EQ(Button(sheet, 2)->text(), "キャンセル") << "nothing was changed";
        Press(Button(sheet, 2));
    });
    script.Dialog([](QDialog& d) {
        TypeAndWait(Control<QLineEdit>(&d, 1056), "d.example");
        TypeAndWait(Control<QLineEdit>(&d, 1053), "ud");
        Press(Button(d, 1058));  // creates the entry before its properties
        Press(Button(d, 1));
    });
    script.Dialog([](QDialog& d) { Press(Button(d, 2)); });  // the properties, cancelled
    script.Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT, IDOK, MB_ICONERROR);
    ChooseDialupSettings();
    EXPECT_TRUE(HasLine(Entries(), "slot3=")) << Entries();
    EXPECT_TRUE(HasLine(Cli({"entry-show", "d.example"}), "result=623"));
    EXPECT_EQ(app_->Dialup().Store().FindEntrySlot("d.example"), -1);
    // What the card did with the unanswered write is its own; the next check of the two sides
    // finds any difference.
}

// The card pulled while the entry dialog is open: its OK says at once that the card was
// removed (no wait on the gone port, no blame on other programs), and nothing is written.
TEST_F(DialupSettingsX, ACardPulledDuringTheEntryDialogIsSaidAtOnce) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    StartShown();
    // The opening's own pause before its second attempt, as the user's utility has it.
    app_->CardModem().SetOpenRetryDelay(cardlink::CSerialPort::kOpenRetryDelayMs);
    script.Dialog([&](QDialog& sheet) {
        ClickRow(sheet, 3);
        Press(Button(sheet, 1050));
        EXPECT_EQ(RowText(sheet, 3), "");
        Press(Button(sheet, 2));
    });
    std::chrono::steady_clock::duration answered{};
    script.Dialog([&](QDialog& d) {
        TypeAndWait(Control<QLineEdit>(&d, 1056), "d.example");
        TypeAndWait(Control<QLineEdit>(&d, 1053), "ud");
        ASSERT_EQ(card_->Control("remove"), 0);
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; })) << "the window saw the card go";
        const auto pressed = std::chrono::steady_clock::now();
        Press(Button(d, 1));
        answered = std::chrono::steady_clock::now() - pressed;
    });
    script.Box(IDS_REMOVE_CARD_CAPTION, IDS_CARD_REMOVED_TEXT, IDOK, MB_ICONERROR);
    ChooseDialupSettings();
    EXPECT_LT(answered, std::chrono::seconds(2)) << "the OK waited on the gone port";
    EXPECT_TRUE(HasLine(Entries(), "slot3=")) << Entries();
    EXPECT_EQ(app_->Dialup().Store().FindEntrySlot("d.example"), -1);
}

// The plan page: a letter typed goes again, leaving the page checks every field, and OK stores
// the plan, which the settings file then holds.
TEST_F(DialupSettingsX, PlanPageChecksWhileTypingAndOnLeavingAndOkStoresThePlan) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickTab(sheet, 1);
        auto* plan = Control<QComboBox>(&sheet, 1052);
        ASSERT_TRUE(OnScreen(plan));
        EXPECT_EQ(plan->currentIndex(), -1);
        ChooseItem(plan, 3);  // two-stage flat rate shows every figure
        for (int id : {1076, 1074, 1055, 1075, 1053, 1058, 1059})
            EXPECT_TRUE(Control<QLineEdit>(&sheet, id)->isVisible()) << id;
        auto* freePackets = Control<QLineEdit>(&sheet, 1076);
        TypeInto(freePackets, "12a");
        EXPECT_TRUE(WaitFor([&] { return freePackets->text() == "12"; }))
            << freePackets->text().toStdString();
        TypeAndWait(freePackets, "20000");
        TypeAndWait(Control<QLineEdit>(&sheet, 1074), "1000");
        TypeAndWait(Control<QLineEdit>(&sheet, 1055), "0.05");
        TypeAndWait(Control<QLineEdit>(&sheet, 1075), "5000");
        TypeAndWait(Control<QLineEdit>(&sheet, 1058), "4000");
        auto* ratio = Control<QLineEdit>(&sheet, 1059);
        TypeInto(ratio, "101");
        EXPECT_TRUE(WaitFor([&] { return ratio->text() == "10"; })) << ratio->text().toStdString();
        // Leaving with 10: the page stays, the field has the focus.
        ClickTab(sheet, 0);
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 1);
        EXPECT_TRUE(ratio->hasFocus());
        TypeAndWait(ratio, "80");
        ChooseItem(Control<QComboBox>(&sheet, 1057), 20);
        Press(Button(sheet, 1));
    });
    script.Box(IDS_DIGITS_ONLY_CAPTION, IDS_DIGITS_ONLY_TEXT, IDOK, MB_ICONWARNING);
    script.BoxText(IDS_INT_RANGE_CAPTION,
                   QStringLiteral("50% から 100% までの整数を入力してください。"));
    script.BoxText(IDS_INT_RANGE_CAPTION,
                   QStringLiteral("50% から 100% までの整数を入力してください。"));
    script.Box(IDS_PLAN_CONFIRM_CAPTION, IDS_PLAN_CONFIRM_TEXT, IDYES, MB_YESNO | MB_ICONQUESTION);
    ChooseDialupSettings();
    const std::string s = Settings();
    for (const char* line : {"ChargeType=3", "FreePackets=20000", "FreeCall1=1000",
                             "PacketCharge2=0.05", "MaxCharge2=5000", "PacketSize=128",
                             "NoticeCharge=4000", "NoticeRatio=80", "ChargeDay=20"})
        EXPECT_TRUE(HasLine(s, line)) << line << "\n" << s;
    EXPECT_EQ(app_->Dialup().Usage().ActivePlan, 3) << "the plan was recomputed";
}

// Figures that cannot be taken: a clear message each, and Cancel stores nothing.
TEST_F(DialupSettingsX, PlanFiguresRefusedAndCancelStoresNothing) {
    StartAgreeingCard();
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickTab(sheet, 1);
        ChooseItem(Control<QComboBox>(&sheet, 1052), 0);
        EXPECT_FALSE(Control<QLineEdit>(&sheet, 1076)->isVisible());
        EXPECT_FALSE(Control<QLineEdit>(&sheet, 1075)->isVisible());
        auto* price = Control<QLineEdit>(&sheet, 1055);
        TypeInto(price, "-1");  // the sign goes again
        EXPECT_TRUE(WaitFor([&] { return price->text() == "1"; })) << price->text().toStdString();
        TypeInto(price, "0.0005");
        EXPECT_TRUE(WaitFor([&] { return price->text() == "0.000"; }))
            << price->text().toStdString();
        auto* size = Control<QLineEdit>(&sheet, 1053);
        TypeInto(size, "9999999");
        EXPECT_TRUE(WaitFor([&] { return size->text() == "999999"; }))
            << size->text().toStdString();
        TypeAndWait(size, "");
        Press(Button(sheet, 1));  // OK: the price 0.000 is out of range; the page stays
        EXPECT_TRUE(sheet.isVisible());
        TypeAndWait(price, "0.2");
        Press(Button(sheet, 1));  // the empty packet size
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(size->hasFocus());
        Press(Button(sheet, 2));
    });
    script.Box(IDS_NUMBER_ONLY_CAPTION, IDS_NUMBER_ONLY_TEXT, IDOK, MB_ICONWARNING);
    script.BoxText(IDS_REAL_RANGE_CAPTION,
                   QStringLiteral("0.001 から 999999 までの数字を入力してください。"));
    script.BoxText(IDS_INT_RANGE_CAPTION,
                   QStringLiteral("1 から 999999 までの整数を入力してください。"));
    script.BoxText(IDS_REAL_RANGE_CAPTION,
                   QStringLiteral("0.001 から 999999 までの数字を入力してください。"));
    script.BoxText(IDS_INT_RANGE_CAPTION,
                   QStringLiteral("1 から 999999 までの整数を入力してください。"));
    ChooseDialupSettings();
    const std::string s = Settings();
    EXPECT_TRUE(HasLine(s, "ChargeType=-1")) << s;
    EXPECT_TRUE(HasLine(s, "PacketCharge2=-1")) << s;
    EXPECT_TRUE(HasLine(s, "PacketSize=128")) << s;
}

// After the synchronisation was given up, the command brings the card back into use.
TEST_F(DialupSettingsX, AfterTheSynchronisationWasCancelledTheCommandIsTheWayBack) {
    StartCard({"--context", "1=other.example"});
    ModalScript script;
    script.Dialog([](QDialog& d) { Control<QPushButton>(&d, 2)->click(); })
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES)
        .Box(IDS_SYNC_CANCELLED_CAPTION, IDS_SYNC_CANCELLED_TEXT);
    StartShown();
    EXPECT_FALSE(Card().State().m_bDialupUsable);
    EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
    script
        .Dialog([](QDialog& d) { Press(Button(d, 1)); })  // method 0: initialise
        .Box(IDS_SYNC_INITIALISE_CAPTION, IDS_SYNC_INITIALISE_TEXT, IDYES)
        .Box(IDS_SYNC_DONE_CAPTION, IDS_SYNC_DONE_TEXT)
        .Dialog([](QDialog& sheet) {
            EXPECT_EQ(RowText(sheet, 0).toStdString(), kDefaultApn);
            Press(Button(sheet, 2));
        });
    ChooseDialupSettings();
    EXPECT_TRUE(Card().State().m_bDialupUsable);
    EXPECT_TRUE(Ctl<QPushButton>(1018)->isEnabled());
    EXPECT_TRUE(HasLine(Contexts(), std::string("slot0=") + kDefaultApn));
}

// 詳細設定: the entry's properties as the phonebook holds them; another modem is put back to
// the card's (232/233), the dial string and the options are written to the entry.
TEST_F(DialupSettingsX, PropertiesShowAndWriteWhatThePhonebookHolds) {
    StartCard(Announced(root_.path() + "/dev", {}));
    TestPty other;
    platform::VirtualDevice modem = TestCardDevice(other.path(), "OTHER");
    modem.modem.modemName = "Other Vendor Modem";
    modem.modem.hardwareIds = {"USB\\Vid_1234&Pid_5678&MI_00"};
    modem.modem.instanceId = "USB\\VID_1234&PID_5678&MI_00\\OTHER";
    modem.hasController = false;
    WriteDeviceFile(root_.path() + "/dev", "other.device", modem);
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& sheet) {
        ClickRow(sheet, 0);
        Press(Button(sheet, 1050));
        Press(Button(sheet, 1));
    });
    script.Dialog([](QDialog& d) {
        Press(Button(d, 1058));
        EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***1#")
            << "the card's modem is back, with the slot's dial string";
        Press(Button(d, 1058));
        EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***1,#");
        Press(Button(d, 1));
    });
    script.Dialog([](QDialog& p) {
        auto* modems = Control<QComboBox>(&p, 1201);
        ASSERT_NE(modems, nullptr);
        EXPECT_EQ(modems->currentText(), "VOLANTE ZR5KA Modem");
        ASSERT_GE(modems->findText("Other Vendor Modem"), 0);
        EXPECT_EQ(Control<QLineEdit>(&p, 1202)->text(), "*99***1#");
        EXPECT_TRUE(Control<QCheckBox>(&p, 1203)->isChecked());
        ChooseItem(modems, modems->findText("Other Vendor Modem"));
        Press(Button(p, 1));
    });
    script.Box(IDS_MODEM_CHANGED_CAPTION, IDS_MODEM_CHANGED_TEXT, IDOK, MB_ICONINFORMATION);
    script.Dialog([](QDialog& p) {
        EXPECT_EQ(Control<QComboBox>(&p, 1201)->currentText(), "VOLANTE ZR5KA Modem");
        TypeAndWait(Control<QLineEdit>(&p, 1202), "*99***1x#");
        Press(Button(p, 1));  // refused: a letter that is no dial character
        EXPECT_TRUE(p.isVisible());
        TypeAndWait(Control<QLineEdit>(&p, 1202), "*99***1,#");
        Press(Control<QCheckBox>(&p, 1203));
        Press(Button(p, 1));
    });
    script.BoxCaption(IDS_ENTRY_CHECK_CAPTION);
    ChooseDialupSettings();
    std::string pbk;
    {
        std::ifstream in(paths_.pbk);
        pbk.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(pbk.find("DeviceName=VOLANTE ZR5KA Modem"), std::string::npos) << pbk;
    const std::string show = Cli({"entry-show", kDefaultApn});
    EXPECT_TRUE(HasLine(show, "phone=*99***1,#")) << show;
    platform::RasEntry entry;
    ASSERT_EQ(platform::RasGetEntryProperties(paths_.pbk, kDefaultApn, entry),
              platform::RasResult::Success);
    EXPECT_EQ(entry.dwfOptions & platform::kRaseoRemoteDefaultGateway, 0u);
    EXPECT_NE(entry.dwfOptions & platform::kRaseoIpHeaderCompression, 0u);
}

}  // namespace
