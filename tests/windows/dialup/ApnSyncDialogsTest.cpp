// The synchronisation dialogs against the virtual card and a dial-up manager on a temporary
// data folder, answered by a script.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "TempDir.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardSimProcess.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CSyncApnDlg.h"
#include "windows/dialup/CSyncApnListDlg.h"
#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"

namespace {

QPushButton* Button(QDialog& d, int id) {
    auto* b = Control<QPushButton>(&d, id);
    EXPECT_NE(b, nullptr) << "button " << id;
    return b;
}

// Picks a method in the choice dialog and presses OK.
void Choose(QDialog& d, int radioId) {
    Control<QRadioButton>(&d, radioId)->click();
    Button(d, 1)->click();
}

QTreeWidget* List(QDialog& d) {
    return Control<QTreeWidget>(&d, 1095);
}

void SelectRow(QDialog& d, int k) {
    List(d)->setCurrentItem(List(d)->topLevelItem(k));
}

QColor RowColour(QDialog& d, int k) {
    return List(d)->topLevelItem(k)->foreground(1).color();
}

const QColor kRed(255, 0, 0), kBlack(0, 0, 0), kGrey(192, 192, 192);

class ApnSync : public ::testing::Test {
protected:
    void SetUp() override {
        dialup_.Initialize((data_.path() + "/ZR5KAUTL.dat").c_str(),
                           (data_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0);
        defaults_ = ApnSyncTarget::OperatorDefaultEntry();
        dialup_.Usage().EntryIndex = 5;
        modem_.SetOpenRetryDelay(50);  // a card that is gone: its second open try comes at once
    }
    void TearDown() override { (void)modem_.ClosePort(); }  // closed either way

    void StartCard(std::initializer_list<std::pair<int, const char*>> contexts) {
        std::vector<std::string> args;
        for (const auto& [n, apn] : contexts) {
            args.push_back("--context");
            args.push_back(std::to_string(n) + "=" + apn);
        }
        sim_ = std::make_unique<CardSimProcess>(args);
        cardList_ = ReadCard();  // what the main window's check holds
    }

    void AddEntry(int slot, const std::string& name, const std::string& user = "user",
                  const std::string& password = "secret") {
        ASSERT_EQ(dialup_.Store().CreateEntry(slot, name, user, password, SlotDialString(slot)),
                  DialupCode::Success)
            << name;
    }

    CardApnList ReadCard() {
        cardlink::CCardModem modem;
        EXPECT_EQ(modem.OpenPort(sim_->link()), cardlink::EngineResult::Ok);
        EXPECT_TRUE(modem.InitModem().has_value());
        const auto slots = modem.ReadContextList();
        EXPECT_TRUE(slots.has_value());
        (void)modem.ClosePort();  // closed either way
        return slots.value_or(CardApnList{});
    }

    std::vector<std::string> UtilityNames() {
        const std::vector<std::string> names = dialup_.Store().ListEntrySlots();
        return names;
    }

    ApnSyncTarget& Target() {
        target_ = std::make_unique<ApnSyncTarget>(
            ApnSyncTarget{modem_, dialup_, sim_->link(), cardList_});
        return *target_;
    }

    TempDir data_;
    std::unique_ptr<CardSimProcess> sim_;
    cardlink::CCardModem modem_;
    CDialupManager dialup_;
    CardApnList cardList_{};
    OperatorDefaults defaults_;
    std::unique_ptr<ApnSyncTarget> target_;
};

CardApnList Apns(std::initializer_list<std::pair<int, std::string>> slots) {
    CardApnList list{};
    for (const auto& [k, apn] : slots) list[k] = apn;
    return list;
}

std::vector<std::string> Names(const CardApnList& list) {
    return {list.begin(), list.end()};
}

}  // namespace

TEST_F(ApnSync, InitialiseLeavesOneEntryAndOneContext) {
    StartCard({{1, "a.example"}, {2, "b.example"}, {7, "g.example"}});
    AddEntry(0, "a.example");
    AddEntry(3, "d.example");
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            EXPECT_TRUE(Control<QRadioButton>(&d, 1089)->isChecked());  // method 0 first
            EXPECT_FALSE(Control<QLabel>(&d, 1088)->pixmap().isNull());
            Button(d, 1)->click();
        })
        .Box(IDS_SYNC_INITIALISE_CAPTION, IDS_SYNC_INITIALISE_TEXT, IDYES,
             MB_YESNO | MB_ICONQUESTION);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const CardApnList expected = Apns({{0, defaults_.apn}});
    EXPECT_EQ(ReadCard(), expected);
    EXPECT_EQ(cardList_, expected);
    EXPECT_EQ(UtilityNames(), Names(expected));
    std::string user, password, phone;
    ASSERT_EQ(dialup_.Store().GetEntry(defaults_.apn, user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, defaults_.userName);
    EXPECT_EQ(password, defaults_.password);
    EXPECT_EQ(phone, "*99***1#");
    EXPECT_EQ(dialup_.Usage().EntryIndex, 0);
    EXPECT_FALSE(modem_.IsOpen());
}

TEST_F(ApnSync, CopyToCardWritesEveryNamedSlot) {
    StartCard({{1, "old.example"}, {4, "x.example"}, {10, "z.example"}});
    AddEntry(0, "a.example");
    AddEntry(2, "c.example");
    AddEntry(9, "j.example");
    ModalScript script;
    script.Dialog([](QDialog& d) { Choose(d, 1090); })
        .Box(IDS_SYNC_COPY_TO_CARD_CAPTION, IDS_SYNC_COPY_TO_CARD_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const CardApnList expected = Apns({{0, "a.example"}, {2, "c.example"}, {9, "j.example"}});
    EXPECT_EQ(ReadCard(), expected);
    EXPECT_EQ(cardList_, expected);
    EXPECT_EQ(UtilityNames(), Names(expected));
}

TEST_F(ApnSync, NoToTheQuestionsKeepsTheDialogOpenAndCancelAsksFirst) {
    StartCard({{1, "x.example"}});
    AddEntry(0, "a.example");
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Choose(d, 1089);  // initialise: No
            Choose(d, 1090);  // copy: No
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();  // cancel: No, stays
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();  // cancel: Yes
        })
        .Box(IDS_SYNC_INITIALISE_CAPTION, IDS_SYNC_INITIALISE_TEXT, IDNO)
        .Box(IDS_SYNC_COPY_TO_CARD_CAPTION, IDS_SYNC_COPY_TO_CARD_TEXT, IDNO)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDNO,
             MB_YESNO | MB_ICONQUESTION)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadCard(), Apns({{0, "x.example"}}));
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}})));
}

// A card APN in context 3 that the utility lacks is red; OK waits until it is changed (given
// a user name and password), which creates entry slot 2 dialling context 3.
TEST_F(ApnSync, UnknownCardApnMustBeChangedBeforeOk) {
    StartCard({{1, "a.example"}, {3, "c.example"}});
    AddEntry(0, "a.example", "ua", "pa");
    ModalScript script;
    script.Dialog([](QDialog& d) { Choose(d, 1091); })
        .Dialog([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "ダイヤルアップ接続先変更の一覧");
            QTreeWidget* list = List(d);
            ASSERT_EQ(list->topLevelItemCount(), 10);
            EXPECT_EQ(list->topLevelItem(2)->text(0), "3");
            EXPECT_EQ(list->topLevelItem(2)->text(1), "c.example");
            EXPECT_EQ(RowColour(d, 0), kRed);  // on the card: to be confirmed
            EXPECT_EQ(RowColour(d, 2), kRed);
            EXPECT_EQ(RowColour(d, 1), kGrey);
            EXPECT_FALSE(Button(d, 1)->isEnabled());
            EXPECT_FALSE(Button(d, 1092)->isEnabled());  // nothing selected
            SelectRow(d, 1);                             // an empty row: neither delete nor change
            EXPECT_FALSE(Button(d, 1091)->isEnabled());
            EXPECT_FALSE(Button(d, 1092)->isEnabled());
            SelectRow(d, 0);
            EXPECT_TRUE(Button(d, 1092)->isEnabled());
            Button(d, 1092)->click();  // row 1: the utility's own credentials come up
            EXPECT_EQ(RowColour(d, 0), kBlack);
            EXPECT_FALSE(Button(d, 1)->isEnabled());
            SelectRow(d, 2);
            Button(d, 1092)->click();
            EXPECT_EQ(RowColour(d, 2), kBlack);
            EXPECT_TRUE(Button(d, 1)->isEnabled());
            Button(d, 1)->click();
        })
        .Dialog([](QDialog& d) {
            EXPECT_EQ(Control<QLineEdit>(&d, 1056)->text(), "a.example");
            EXPECT_TRUE(Control<QLineEdit>(&d, 1056)->isReadOnly());
            EXPECT_FALSE(Button(d, 1058)->isVisibleTo(&d));
            EXPECT_EQ(Control<QLineEdit>(&d, 1053)->text(), "ua");
            EXPECT_EQ(Control<QLineEdit>(&d, 1054)->text(), "pa");
            EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***1#");
            EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(&d, 1053));
            Button(d, 1)->click();
        })
        .Dialog([](QDialog& d) {
            EXPECT_EQ(Control<QLineEdit>(&d, 1056)->text(), "c.example");
            EXPECT_EQ(Control<QLineEdit>(&d, 1053)->text(), "");
            EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***3#");
            QTest::keyClicks(Control<QLineEdit>(&d, 1053), "uc");
            QTest::keyClicks(Control<QLineEdit>(&d, 1054), "pc");
            Button(d, 1)->click();
        });
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}, {2, "c.example"}})));
    std::string user, password, phone;
    ASSERT_EQ(dialup_.Store().GetEntry("c.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "uc");
    EXPECT_EQ(password, "pc");
    EXPECT_EQ(phone, "*99***3#");
    ASSERT_EQ(dialup_.Store().GetEntry("a.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "ua");
    EXPECT_EQ(dialup_.Usage().EntryIndex, 0);
    EXPECT_EQ(ReadCard(), Apns({{0, "a.example"}, {2, "c.example"}}));  // the card untouched
}

TEST_F(ApnSync, DeletingRowOneRestoresTheDefaultOnTheCard) {
    StartCard({{1, "x.example"}, {2, "y.example"}});
    AddEntry(0, "a.example");
    AddEntry(1, "b.example");
    ModalScript script;
    script.Dialog([](QDialog& d) { Choose(d, 1091); })
        .Dialog([&](QDialog& d) {
            SelectRow(d, 0);
            Button(d, 1091)->click();  // row 1: reset to the default
            EXPECT_EQ(List(d)->topLevelItem(0)->text(1), QString::fromStdString(defaults_.apn));
            EXPECT_EQ(RowColour(d, 0), kBlack);
            SelectRow(d, 1);
            Button(d, 1091)->click();  // row 2: No
            EXPECT_EQ(RowColour(d, 1), kRed);
            Button(d, 1091)->click();  // row 2: Yes, emptied
            EXPECT_EQ(List(d)->topLevelItem(1)->text(1), "");
            EXPECT_EQ(RowColour(d, 1), kGrey);
            EXPECT_FALSE(Button(d, 1091)->isEnabled());
            ASSERT_TRUE(Button(d, 1)->isEnabled());
            Button(d, 1)->click();
        })
        .BoxText(IDS_ENTRY1_DELETE_CAPTION,
                 ResFormat(IDS_ENTRY1_DELETE_TEXT, QString::fromStdString(defaults_.apn)), IDYES)
        .BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "y.example"), IDNO)
        .BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "y.example"), IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const CardApnList expected = Apns({{0, defaults_.apn}});
    EXPECT_EQ(ReadCard(), expected);
    EXPECT_EQ(cardList_, expected);
    EXPECT_EQ(UtilityNames(), Names(expected));
    std::string user, password, phone;
    ASSERT_EQ(dialup_.Store().GetEntry(defaults_.apn, user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, defaults_.userName);
    EXPECT_EQ(password, defaults_.password);
}

TEST_F(ApnSync, CancelInTheListChangesNothing) {
    StartCard({{1, "x.example"}});
    AddEntry(0, "a.example");
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Choose(d, 1091);
            EXPECT_TRUE(d.isVisible());  // the list was cancelled: back to the choice
            Button(d, 2)->click();
        })
        .Dialog([](QDialog& d) {
            SelectRow(d, 0);
            Button(d, 1091)->click();
            Button(d, 2)->click();  // after a delete: still nothing written
        })
        .BoxText(IDS_ENTRY1_DELETE_CAPTION,
                 ResFormat(IDS_ENTRY1_DELETE_TEXT, QString::fromStdString(defaults_.apn)), IDYES)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadCard(), Apns({{0, "x.example"}}));
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}})));
}

// A card write failing part-way: 197/198, the contexts written so far stay, and the choice
// dialog does not report an agreement.
TEST_F(ApnSync, CardWriteFailingPartWayShowsTheWriteError) {
    StartCard({{1, "x.example"}});
    AddEntry(0, "a.example");
    AddEntry(1, "b.example");
    AddEntry(2, "c.example");
    AddEntry(3, "d.example");
    ASSERT_EQ(sim_->Control("fault silent=CGDCONT=3,"), 0);
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Choose(d, 1090);
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();
        })
        .Box(IDS_SYNC_COPY_TO_CARD_CAPTION, IDS_SYNC_COPY_TO_CARD_TEXT, IDYES)
        .Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT, IDOK, MB_ICONERROR)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(sim_->Control("fault clear"), 0);
    const CardApnList card = ReadCard();
    EXPECT_EQ(card[0], "a.example");
    EXPECT_EQ(card[1], "b.example");
    EXPECT_EQ(card[3], "") << "the loop stops at the failed write";
    EXPECT_EQ(cardList_[2], "") << "the failed slot is not taken as written";
    EXPECT_EQ(cardList_[3], "");
}

TEST_F(ApnSync, CardGoneBeforeTheWritesChangesNothing) {
    StartCard({{1, "x.example"}});
    AddEntry(0, "a.example");
    AddEntry(1, "b.example");
    ASSERT_EQ(sim_->Control("remove"), 0);
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Choose(d, 1089);
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();
        })
        .Box(IDS_SYNC_INITIALISE_CAPTION, IDS_SYNC_INITIALISE_TEXT, IDYES)
        .Box(IDS_REMOVE_CARD_CAPTION, IDS_CARD_REMOVED_TEXT, IDOK, MB_ICONERROR)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Shown().size(), 3u);
    EXPECT_EQ(script.Shown()[1].owner, &dlg) << "the port message belongs to the dialog";
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}, {1, "b.example"}})));
    ASSERT_EQ(sim_->Control("insert"), 0);
    EXPECT_EQ(ReadCard(), Apns({{0, "x.example"}}));
}

// A card APN the phonebook would refuse gets its message in the entry dialog; the row stays
// red until it is deleted.
TEST_F(ApnSync, CardApnThePhonebookRefusesIsExplained) {
    StartCard({{1, "a.example"}, {2, "bad_name!"}});
    AddEntry(0, "a.example");
    ModalScript script;
    script.Dialog([](QDialog& d) { Choose(d, 1091); })
        .Dialog([](QDialog& d) {
            SelectRow(d, 1);
            Button(d, 1092)->click();
            EXPECT_EQ(RowColour(d, 1), kRed);
            Button(d, 1091)->click();
            SelectRow(d, 0);
            Button(d, 1092)->click();
            ASSERT_TRUE(Button(d, 1)->isEnabled());
            Button(d, 1)->click();
        })
        .Dialog([](QDialog& d) {
            Button(d, 1)->click();
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();
        })
        .Box(IDS_ENTRY_CHECK_CAPTION, IDS_ENTRY_NAME_INVALID, IDOK, MB_ICONERROR)
        .BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "bad_name!"), IDYES)
        .Dialog([](QDialog& d) { Button(d, 1)->click(); });
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ReadCard(), Apns({{0, "a.example"}}));
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}})));
}

// The card goes away while the list dialog is open: OK finds no port, says so, and nothing
// at all is changed, neither on the card nor in the utility; the dialog stays open.
TEST_F(ApnSync, CardVanishingWhileTheListIsOpenChangesNothing) {
    StartCard({{1, "x.example"}, {2, "y.example"}});
    AddEntry(0, "a.example");
    AddEntry(1, "b.example");
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Choose(d, 1091);
            EXPECT_TRUE(d.isVisible());
            Button(d, 2)->click();
        })
        .Dialog([this](QDialog& d) {
            for (int k : {0, 1}) {
                SelectRow(d, k);
                Button(d, 1091)->click();
            }
            ASSERT_EQ(sim_->Control("remove"), 0);
            Button(d, 1)->click();
            EXPECT_TRUE(d.isVisible()) << "the list stays open when the card cannot be reached";
            Button(d, 2)->click();
        })
        .BoxText(IDS_ENTRY1_DELETE_CAPTION,
                 ResFormat(IDS_ENTRY1_DELETE_TEXT, QString::fromStdString(defaults_.apn)), IDYES)
        .BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "y.example"), IDYES)
        .Box(IDS_REMOVE_CARD_CAPTION, IDS_CARD_REMOVED_TEXT, IDOK, MB_ICONERROR)
        .Box(IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, IDYES);
    CSyncApnDlg dlg(Target());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_EQ(UtilityNames(), Names(Apns({{0, "a.example"}, {1, "b.example"}})));
    EXPECT_EQ(cardList_, Apns({{0, "x.example"}, {1, "y.example"}}));
    ASSERT_EQ(sim_->Control("insert"), 0);
    EXPECT_EQ(ReadCard(), Apns({{0, "x.example"}, {1, "y.example"}}));
}
