// The entry dialog on its own, with a dial-up manager on a temporary data folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TempDir.h"
#include "dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/CDialupManager.h"
#include "gui/ModalScript.h"
#include "res/ControlIds.h"

namespace {
// Fixture with two stored entries, in slots 0 and 1, while slot 2 stays free. names_ is filled by
// hand and has to agree with the phonebook: the tests show the dialog taking a fixed name from
// this list and the credentials from the manager.
class EntryModifyDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            dialup_.Initialize((data_.path() + "/ZR5KAUTL.dat").c_str(),
                               (data_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0),
            0);
        // The dial number ends in the slot plus one: *99***1# for slot 0, *99***2# for slot 1. The
        // tests below recognise the loaded entry by it.
        ASSERT_EQ(dialup_.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), 0);
        ASSERT_EQ(dialup_.CreateEntry(1, "b.example", "ub", "pb", "*99***2#"), 0);
        names_[0] = "a.example";
        names_[1] = "b.example";
    }

    TempDir data_;
    CDialupManager dialup_;
    // Value-initialised, so the slots that SetUp does not fill have no name.
    CardApnList names_{};
};

void TypeName(QDialog& d, const QString& name) {
    auto* edit = Control<QLineEdit>(&d, 1056);
    edit->clear();
    QTest::keyClicks(edit, name);
}
}  // namespace

// With an editable name, OK refuses what the phonebook would refuse and stays open.
TEST_F(EntryModifyDlg, RefusedNamesKeepTheDialogOpen) {
    struct Case {
        const char* name;
        int text;
    } cases[] = {
        {"", IDS_ENTRY_NAME_EMPTY},
        {"a.example", IDS_ENTRY_NAME_DUPLICATE},
        {"-lead.example", IDS_ENTRY_NAME_INVALID},
        {"under_score", IDS_ENTRY_NAME_INVALID},
    };
    for (const Case& c : cases) {
        ModalScript script;
        script.Box(IDS_ENTRY_CHECK_CAPTION, c.text, IDOK, MB_ICONERROR).Dialog([&](QDialog& d) {
            TypeName(d, c.name);
            Control<QPushButton>(&d, 1)->click();
            EXPECT_TRUE(d.isVisible()) << c.name;
            EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(&d, 1056));
            Control<QPushButton>(&d, 2)->click();
        });
        CCfgDialupEntryModifyDlg dlg(dialup_, names_, 3, "", true, true, true);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
    }
    std::vector<std::string> names;
    dialup_.ListEntrySlots(names);
    EXPECT_EQ(names[0], "a.example");
    EXPECT_EQ(names[2], "");
}

TEST_F(EntryModifyDlg, ExistingEntryLoadsItsDataAndShowsTheDetailsButton) {
    ModalScript script;
    script.Dialog([](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(&d, 1053)->text(), "ub");
        EXPECT_EQ(Control<QLineEdit>(&d, 1054)->text(), "pb");
        EXPECT_EQ(Control<QLineEdit>(&d, 1054)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***2#");
        auto* details = Control<QPushButton>(&d, 1058);
        EXPECT_TRUE(details->isVisibleTo(&d));
        EXPECT_TRUE(details->isEnabled());
        TypeName(d, "");
        EXPECT_FALSE(details->isEnabled()) << "no details without a name";
        // Typing the entry's own name back is no duplicate, although the list contains it: the
        // button comes back and OK is accepted below.
        TypeName(d, "b.example");
        EXPECT_TRUE(details->isEnabled());
        // The key goes in behind the loaded text, so "ub" becomes "ub2", which is what
        // m_strUserName must hold after OK.
        QTest::keyClicks(Control<QLineEdit>(&d, 1053), "2");
        Control<QPushButton>(&d, 1)->click();
    });
    CCfgDialupEntryModifyDlg dlg(dialup_, names_, 2, "b.example", true, true, true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "b.example");
    EXPECT_EQ(dlg.m_strUserName, "ub2");
    EXPECT_EQ(dlg.m_strPassword, "pb");
}

// As the synchronisation opens it: the name is fixed and the slot's name from the list wins.
TEST_F(EntryModifyDlg, FixedNameComesFromTheSlotList) {
    ModalScript script;
    script.Dialog([](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(&d, 1056)->text(), "b.example");
        EXPECT_TRUE(Control<QLineEdit>(&d, 1056)->isReadOnly());
        EXPECT_FALSE(Control<QPushButton>(&d, 1058)->isVisibleTo(&d));
        EXPECT_EQ(Control<QLabel>(&d, 1144)->text(), "*99***2#");
        Control<QPushButton>(&d, 1)->click();
    });
    // Slot number 2 is names_[1], which is b.example. The name passed differs from it, so the test
    // can tell which of the two the dialog uses.
    CCfgDialupEntryModifyDlg dlg(dialup_, names_, 2, "other.example", false, false, true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "b.example");
    EXPECT_EQ(dlg.m_strUserName, "ub") << "the entry of the slot's name was loaded";
}
