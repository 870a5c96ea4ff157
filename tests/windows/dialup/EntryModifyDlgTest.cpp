// The entry dialog on its own, with a dial-up manager on a temporary data folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TempDir.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/CDialupManager.h"
#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"

namespace {
class EntryModifyDlg : public ::testing::Test {
protected:
    void SetUp() override {
        dialup_.Initialize((data_.path() + "/ZR5KAUTL.dat").c_str(),
                           (data_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0);
        ASSERT_EQ(dialup_.Store().CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), 0);
        ASSERT_EQ(dialup_.Store().CreateEntry(1, "b.example", "ub", "pb", "*99***2#"), 0);
        names_[0] = "a.example";
        names_[1] = "b.example";
    }

    TempDir data_;
    CDialupManager dialup_;
    CardApnList names_{};
};

void TypeName(QDialog& d, const QString& name) {
    auto* edit = Control<QLineEdit>(&d, 1056);
    edit->clear();
    edit->insert(name);  // keyClicks takes Latin-1 only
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
        {"A.EXAMPLE", IDS_ENTRY_NAME_DUPLICATE},  // the phonebook's names ignore case
        {"-lead.example", IDS_ENTRY_NAME_INVALID},
        {"trail.example.", IDS_ENTRY_NAME_INVALID},
        {".", IDS_ENTRY_NAME_INVALID},
        {"under_score", IDS_ENTRY_NAME_INVALID},
        {"with space", IDS_ENTRY_NAME_INVALID},
        {"a\"quote", IDS_ENTRY_NAME_INVALID},
        {"a=b", IDS_ENTRY_NAME_INVALID},
        {"\xE6\x97\xA5\xE6\x9C\xAC.example", IDS_ENTRY_NAME_INVALID},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaaaaaa",
         IDS_ENTRY_NAME_TOO_LONG},  // 101 characters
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
        CCfgDialupEntryModifyDlg dlg(dialup_.Store(), names_, 3, "", true, true, true);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
    }
    std::vector<std::string> names;
    dialup_.Store().ListEntrySlots(names);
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
        TypeName(d, "b.example");
        EXPECT_TRUE(details->isEnabled());
        QTest::keyClicks(Control<QLineEdit>(&d, 1053), "2");
        Control<QPushButton>(&d, 1)->click();
    });
    CCfgDialupEntryModifyDlg dlg(dialup_.Store(), names_, 2, "b.example", true, true, true);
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
    CCfgDialupEntryModifyDlg dlg(dialup_.Store(), names_, 2, "other.example", false, false, true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "b.example");
    EXPECT_EQ(dlg.m_strUserName, "ub") << "the entry of the slot's name was loaded";
}

// A user name or password the dial could not take as typed (a line break, more than 256 bytes)
// is refused with a message and nothing is stored; quotes, "=" and 256 bytes are kept as typed.
TEST_F(EntryModifyDlg, CredentialsThatCannotBeDialledAsTypedAreRefused) {
    struct Case {
        std::string user, password;
        bool refused;
    } cases[] = {
        {"line\nbreak", "p", true},
        {"u", "pass\nword", true},
        {std::string(86, 'x') + "\xE3\x83\xA6", "p", false},
        {std::string(85, 'x') + std::string(60, 'y') + std::string(112, 'z'), "p", true},
        {"a\"b'c=d", "p\"w=x", false},
        {std::string(256, 'u'), std::string(256, 'p'), false},
    };
    for (const Case& c : cases) {
        ModalScript script;
        if (c.refused) script.BoxCaption(IDS_ENTRY_CHECK_CAPTION);
        script.Dialog([&](QDialog& d) {
            Control<QLineEdit>(&d, 1053)->setText(QString::fromStdString(c.user));
            Control<QLineEdit>(&d, 1054)->setText(QString::fromStdString(c.password));
            Control<QPushButton>(&d, 1)->click();
            EXPECT_EQ(d.isVisible(), c.refused) << c.user;
            if (d.isVisible()) Control<QPushButton>(&d, 2)->click();
        });
        CCfgDialupEntryModifyDlg dlg(dialup_.Store(), names_, 2, "b.example", true, true, true);
        const int rc = dlg.DoModal();
        EXPECT_EQ(rc, c.refused ? IDCANCEL : IDOK) << c.user;
        if (rc == IDOK) {
            EXPECT_EQ(dlg.m_strUserName, c.user);
            EXPECT_EQ(dlg.m_strPassword, c.password);
            EXPECT_EQ(dialup_.Store().SetEntryCredentials("b.example", dlg.m_strUserName,
                                                          dlg.m_strPassword),
                      0);
            std::string user, password, phone;
            ASSERT_EQ(dialup_.Store().GetEntry("b.example", user, password, phone), 0);
            EXPECT_EQ(user, c.user);
            EXPECT_EQ(password, c.password);
            EXPECT_EQ(phone, "*99***2#");
        }
    }
    std::vector<std::string> names;
    dialup_.Store().ListEntrySlots(names);
    EXPECT_EQ(names[0], "a.example") << "the phonebook and the store stay readable";
    EXPECT_EQ(names[1], "b.example");
}
