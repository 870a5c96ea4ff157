#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/security/CAuthPukDlg.h"

namespace {
QLineEdit* Edit(QDialog& d, int id) {
    auto* e = Control<QLineEdit>(&d, id);
    EXPECT_NE(e, nullptr) << "edit " << id;
    return e;
}

// Types ASCII text key by key; anything else arrives as a paste would.
void Type(QDialog& d, int id, const QString& text) {
    QLineEdit* e = Edit(d, id);
    e->clear();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

void PressOk(QDialog& d) {
    Control<QPushButton>(&d, 1)->click();
}
}  // namespace

TEST(CAuthPinDlg, ShowsTheRemainingCountAndHidesThePin) {
    CAuthPinDlg dlg(3);
    EXPECT_EQ(dlg.windowTitle(), "PINコード認証");
    EXPECT_EQ(Control<QLabel>(&dlg, 1009)->text(), "3 回");
    EXPECT_EQ(Control<QLabel>(&dlg, 1007)->text(), "PINコードを入力してください。");
    EXPECT_EQ(Control<QLabel>(&dlg, 1008)->text(), "PINコード入力可能残数 :");
    EXPECT_EQ(Edit(dlg, 1006)->echoMode(), QLineEdit::Password);
    const CAuthPinDlg lastTry(1);
    EXPECT_EQ(Control<QLabel>(&lastTry, 1009)->text(), "1 回");
}

TEST(CAuthPinDlg, WrongFormsAreRefusedAndTheFieldEmptied) {
    const QString wrong[] = {"123", "123456789", "12a4", "12 34", "１２３４", ""};
    for (const QString& code : wrong) {
        ModalScript script;
        bool checked = false;
        script.Box(IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT, IDOK, MB_ICONERROR)
            .Dialog([&](QDialog& d) {
                Type(d, 1006, code);
                PressOk(d);
                EXPECT_TRUE(d.isVisible()) << "the dialog must stay open";
                EXPECT_EQ(Edit(d, 1006)->text(), "");
                EXPECT_EQ(d.focusWidget(), Edit(d, 1006));
                checked = true;
                Control<QPushButton>(&d, 2)->click();
            });
        CAuthPinDlg dlg(2);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << code.toStdString();
        EXPECT_TRUE(checked);
        EXPECT_EQ(dlg.m_strPin, "");
    }
}

TEST(CAuthPinDlg, FourAndEightDigitsAreAccepted) {
    for (const char* code : {"1234", "12345678"}) {
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            Type(d, 1006, code);
            PressOk(d);
        });
        CAuthPinDlg dlg(3);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strPin, code);
        EXPECT_TRUE(script.Shown().empty());
    }
}

TEST(CAuthPinDlg, SecondTryAfterARefusalIsAccepted) {
    ModalScript script;
    script.Box(IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT).Dialog([](QDialog& d) {
        Type(d, 1006, "12");
        PressOk(d);
        QTest::keyClicks(Edit(d, 1006), "4321");
        QTest::keyClick(Edit(d, 1006), Qt::Key_Return);  // Enter presses the default OK
    });
    CAuthPinDlg dlg(3);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPin, "4321");
}

namespace {
struct PukInput {
    const char* puk;
    const char* newPin;
    const char* confirm;
};

// Types the three codes, presses OK and checks that the dialog stayed open with all three
// fields empty and the focus on the PUK.
void ExpectRefused(const PukInput& in, int caption, int text) {
    ModalScript script;
    bool checked = false;
    script.Box(caption, text, IDOK, MB_ICONERROR).Dialog([&](QDialog& d) {
        Type(d, 1012, in.puk);
        Type(d, 1013, in.newPin);
        Type(d, 1014, in.confirm);
        Control<QLineEdit>(&d, 1014)->setFocus();
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
        for (int id : {1012, 1013, 1014}) EXPECT_EQ(Edit(d, id)->text(), "") << id;
        EXPECT_EQ(d.focusWidget(), Edit(d, 1012));
        checked = true;
        Control<QPushButton>(&d, 2)->click();
    });
    CAuthPukDlg dlg(10);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.m_strPuk, "");
    EXPECT_EQ(dlg.m_strNewPin, "");
    EXPECT_EQ(dlg.m_strConfirmPin, "");
}
}  // namespace

TEST(CAuthPukDlg, ShowsItsTextsAndCount) {
    CAuthPukDlg dlg(10);
    EXPECT_EQ(dlg.windowTitle(), "PINロック解除認証");
    EXPECT_EQ(Control<QLabel>(&dlg, 1011)->text(), "10 回");
    EXPECT_EQ(Control<QLabel>(&dlg, 1010)->text(),
              "PINロック解除コード(PUKコード)と、新しいPINコードを入力してください。");
    EXPECT_EQ(Control<QLabel>(&dlg, 1015)->text(), "新しいPINコード");
    EXPECT_EQ(Control<QLabel>(&dlg, 1008)->text(), "新しいPINコードの確認");
    for (int id : {1012, 1013, 1014}) EXPECT_EQ(Edit(dlg, id)->echoMode(), QLineEdit::Password);
}

TEST(CAuthPukDlg, WrongFormInAnyFieldIsRefused) {
    const PukInput cases[] = {
        {"123", "1234", "1234"},            // 3-digit PUK, new PINs agree
        {"12345678", "123", "123"},         // short new PIN
        {"12345678", "1234", "123456789"},  // 9-digit confirmation
        {"1234567a", "1234", "1234"},      {"１２３４５６７８", "1234", "1234"},
    };
    for (const PukInput& c : cases)
        ExpectRefused(c, IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT);
}

TEST(CAuthPukDlg, DifferentNewPinsAreRefused) {
    ExpectRefused({"12345678", "1234", "4321"}, IDS_NEW_PIN_DIFFER_CAPTION,
                  IDS_NEW_PIN_DIFFER_TEXT);
    // The comparison is exact: a leading zero makes another PIN.
    ExpectRefused({"12345678", "01234", "1234"}, IDS_NEW_PIN_DIFFER_CAPTION,
                  IDS_NEW_PIN_DIFFER_TEXT);
}

TEST(CAuthPukDlg, ValidCodesEndWithOk) {
    ModalScript script;
    script.Dialog([](QDialog& d) {
        Type(d, 1012, "87654321");
        Type(d, 1013, "1234");
        Type(d, 1014, "1234");
        PressOk(d);
    });
    CAuthPukDlg dlg(9);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPuk, "87654321");
    EXPECT_EQ(dlg.m_strNewPin, "1234");
    EXPECT_EQ(dlg.m_strConfirmPin, "1234");
}
