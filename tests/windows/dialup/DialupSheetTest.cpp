// The dial-up settings sheet against the virtual card and a dial-up manager on a temporary data
// folder, answered by a script: the failures between the card and the utility, the current
// entry, and the plan page's part in the sheet.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

#include "CliProcess.h"
#include "TempDir.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardSimProcess.h"
#include "windows/dialup/CCfgDialupEntryPage.h"
#include "windows/dialup/CCfgDialupSheet.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/CDialupManager.h"
#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"
#include "windows/usage/CCfgDialupCountPage.h"

namespace {

class DialupSheet : public ::testing::Test {
protected:
    void SetUp() override {
        dialup_.Initialize((data_.path() + "/ZR5KAUTL.dat").c_str(),
                           (data_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0);
        defaults_ = ApnSyncTarget::OperatorDefaultEntry();
        ASSERT_EQ(dialup_.Store().CreateEntry(0, defaults_.apn, "qw", "qw", "*99***1#"),
                  DialupCode::Success);
        names_[0] = defaults_.apn;
        sim_ = std::make_unique<CardSimProcess>(
            std::vector<std::string>{"--context", "1=" + defaults_.apn});
        target_ =
            std::make_unique<ApnSyncTarget>(ApnSyncTarget{modem_, dialup_, sim_->link(), names_});
    }
    void TearDown() override { (void)modem_.ClosePort(); }  // closed either way

    CardApnList ReadCard() {
        cardlink::CCardModem modem;
        EXPECT_EQ(modem.OpenPort(sim_->link()), cardlink::EngineResult::Ok);
        EXPECT_TRUE(modem.InitModem().has_value());
        const auto slots = modem.ReadContextList();
        EXPECT_TRUE(slots.has_value());
        (void)modem.ClosePort();  // closed either way
        return slots.value_or(CardApnList{});
    }
    static void SelectRow(QWidget& page, int k) {
        auto* list = Control<QTreeWidget>(&page, 1047);
        list->setCurrentItem(list->topLevelItem(k));
    }
    static std::function<void(QDialog&)> NewEntry(const char* name) {
        return [name](QDialog& d) {
            Control<QLineEdit>(&d, 1056)->setText(name);
            Control<QLineEdit>(&d, 1053)->setText("u");
            Control<QPushButton>(&d, 1)->click();
        };
    }

    TempDir data_;
    CDialupManager dialup_;
    cardlink::CCardModem modem_;
    CardApnList names_{};
    OperatorDefaults defaults_;
    std::unique_ptr<CardSimProcess> sim_;
    std::unique_ptr<ApnSyncTarget> target_;
};

// The card took the new name but the store could not be written: the write error, and the
// list keeps the slot free (the utility does not hold the entry).
TEST_F(DialupSheet, AStoreThatCannotBeWrittenAfterTheCardWriteIsReported) {
    dialup_.Store().SetStorePath(data_.path() + "/no-such-folder/ZR5KAUTL.dat");
    bool changed = false;
    CCfgDialupEntryPage page(*target_, false);
    page.onChanged = [&] { changed = true; };
    ModalScript script;
    script.Dialog(NewEntry("c.example"));
    script.Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT, IDOK, MB_ICONERROR);
    SelectRow(page, 2);
    page.OnEdit();
    EXPECT_EQ(names_[2], "");
    EXPECT_TRUE(changed) << "the card was changed: nothing can be taken back";
    EXPECT_EQ(ReadCard()[2], "c.example");
    EXPECT_EQ(dialup_.Store().FindEntrySlot("c.example"), -1);
    const std::vector<std::string> listed = dialup_.Store().ListEntrySlots();
    EXPECT_EQ(listed[2], "");
    EXPECT_FALSE(modem_.IsOpen());
}

// No card to write to: the card-removed message, and an entry that 詳細設定 had already created is
// deleted again.
TEST_F(DialupSheet, NoPortTakesBackWhatTheEntryDialogCreated) {
    ASSERT_EQ(sim_->Control("remove"), 0);
    CCfgDialupEntryPage page(*target_, true);
    ModalScript script;
    script.Dialog([](QDialog& d) {
        Control<QLineEdit>(&d, 1056)->setText("d.example");
        Control<QPushButton>(&d, 1058)->click();
        Control<QPushButton>(&d, 1)->click();
    });
    script.Dialog([](QDialog& p) { Control<QPushButton>(&p, 2)->click(); });
    script.Box(IDS_REMOVE_CARD_CAPTION, IDS_CARD_REMOVED_TEXT, IDOK, MB_ICONERROR);
    SelectRow(page, 3);
    page.OnEdit();
    EXPECT_EQ(names_[3], "");
    EXPECT_EQ(dialup_.Store().FindEntrySlot("d.example"), -1);
    const std::vector<std::string> listed = dialup_.Store().ListEntrySlots();
    EXPECT_EQ(listed[3], "");
}

// The card refuses context 1 after the reset cleared it: the write error, and entry 1 is the
// operator's default all the same (it is never left empty).
TEST_F(DialupSheet, ResetWithContext1RefusedStillLeavesEntry1) {
    ASSERT_EQ(dialup_.Store().CreateEntry(4, "e.example", "ue", "pe", "*99***5#"),
              DialupCode::Success);
    names_[4] = "e.example";
    ASSERT_EQ(sim_->Control("fault silent=CGDCONT=1,"), 0);
    CCfgDialupEntryPage page(*target_, false);
    ModalScript script;
    script.Box(IDS_ENTRIES_RESET_CAPTION, IDS_ENTRIES_RESET_TEXT, IDYES)
        .Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT);
    page.OnReset();
    const std::vector<std::string> listed = dialup_.Store().ListEntrySlots();
    EXPECT_EQ(listed[0], defaults_.apn);
    EXPECT_EQ(listed[4], "");
    EXPECT_EQ(names_[0], defaults_.apn);
    EXPECT_EQ(names_[4], "");
    EXPECT_FALSE(modem_.IsOpen());
}

// A slot emptied in the middle: the combo box lists the others, and OK takes the slot of the
// name chosen, not its position.
TEST_F(DialupSheet, TheCurrentEntryIsASlotNotAPosition) {
    for (int k : {1, 2, 3}) {
        const std::string name = "s" + std::to_string(k) + ".example";
        ASSERT_EQ(dialup_.Store().CreateEntry(k, name, "u", "p", SlotDialString(k)),
                  DialupCode::Success);
        names_[k] = name;
    }
    dialup_.Usage().EntryIndex = 3;
    CCfgDialupEntryPage page(*target_, false);
    auto* combo = Control<QComboBox>(&page, 1045);
    ModalScript script;
    script.BoxText(IDS_ENTRY_DELETE_CAPTION, ResFormat(IDS_ENTRY_DELETE_TEXT, "s2.example"), IDYES);
    SelectRow(page, 2);
    page.OnDelete();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "s3.example");
    EXPECT_EQ(ReadCard()[2], "");
    combo->setCurrentIndex(1);
    page.OnOK();
    EXPECT_EQ(dialup_.Usage().EntryIndex, 1);
}

// The plan page is left only when its check passes; OK stores the plan, Cancel stores nothing.
TEST_F(DialupSheet, ThePlanPageHoldsTheSheetUntilItsCheckPasses) {
    ChargeSettings charge;
    {
        ModalScript script;
        script.Box(IDS_PLAN_INCOMPLETE_CAPTION, IDS_PLAN_INCOMPLETE_TEXT, IDNO)
            .Box(IDS_PLAN_CONFIRM_CAPTION, IDS_PLAN_CONFIRM_TEXT, IDYES)
            .Dialog([&](QDialog& d) {
                auto* tabs = d.findChild<QTabWidget*>();
                tabs->setCurrentIndex(1);
                Control<QComboBox>(&d, 1052)->setCurrentIndex(4);
                tabs->setCurrentIndex(0);  // the flat fee is missing: asked, No keeps the page
                EXPECT_EQ(tabs->currentIndex(), 1);
                Control<QLineEdit>(&d, 1075)->setText("3000");
                Control<QPushButton>(&d, 1)->click();
            });
        CCfgDialupSheet sheet(*target_, charge, false);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(charge.ChargeType, 4);
    EXPECT_EQ(charge.MaxCharge2, 3000);
    {
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            d.findChild<QTabWidget*>()->setCurrentIndex(1);
            Control<QLineEdit>(&d, 1075)->setText("1");
            Control<QPushButton>(&d, 2)->click();
        });
        CCfgDialupSheet sheet(*target_, charge, false);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(charge.MaxCharge2, 3000);
}

// The sheet and the command line take turns at the same entries: what zr5ka-cli saved while the
// sheet was open is read before the sheet saves, never saved over, and the sheet's entry is
// there for the command line afterwards.
TEST_F(DialupSheet, TheSheetAndTheCommandLineKeepEachOthersEntries) {
    const std::string folder = data_.path() + "/Quillon Works/ZR5KA Utility";
    ASSERT_EQ(RunCli(data_.path(), {"entries-reset"}).exitCode, 0);
    dialup_.Initialize((folder + "/ZR5KAUTL.dat").c_str(), (folder + "/ZR5KAUTL.pbk").c_str(),
                       "VOLANTE ZR5KA Modem", 0);
    CCfgDialupEntryPage page(*target_, false);
    const CliResult cli =
        RunCli(data_.path(), {"entry-create", "5", "cli.example", "uc", "*99***6#"}, "pc\n");
    ASSERT_TRUE(HasLine(cli, "result=0")) << cli.out;

    ModalScript script;
    script.Dialog(NewEntry("gui.example"));
    SelectRow(page, 2);
    page.OnEdit();
    EXPECT_EQ(names_[2], "gui.example");
    const CliResult listed = RunCli(data_.path(), {"entries"});
    EXPECT_TRUE(HasLine(listed, "slot2=gui.example")) << listed.out;
    EXPECT_TRUE(HasLine(listed, "slot5=cli.example")) << listed.out;
    const CliResult shown = RunCli(data_.path(), {"entry-show", "cli.example"});
    EXPECT_TRUE(HasLine(shown, "user=uc")) << shown.out;
    EXPECT_EQ(dialup_.Store().ListEntrySlots()[5], "cli.example");

    // And the other way: the command line's change after the sheet's is the sheet's to see.
    ASSERT_EQ(RunCli(data_.path(), {"entry-delete", "gui.example"}).exitCode, 0);
    EXPECT_EQ(dialup_.Store().ListEntrySlots()[2], "");
}

}  // namespace
