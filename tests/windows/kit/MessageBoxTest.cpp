#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "windows/kit/MessageBox.h"
#include "windows/ModalScript.h"
#include "res/StringIds.h"

namespace {
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Shows a real box and, from inside its loop, notes what it shows and clicks the button
// whose text is click.
int ShowAndClick(unsigned style, const QString& click, SeenBox& seen) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == click) b->click();
    });
    return ShowMessage(nullptr, IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT, style);
}
}  // namespace

TEST(MessageBox, StyleGivesIconButtonsAndAnswer) {
    struct Case {
        unsigned style;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString click;
        int answer;
        QString defaultButton;
    } cases[] = {
        {MB_ICONERROR, QMessageBox::Critical, {"OK"}, "OK", IDOK, "OK"},
        {MB_ICONINFORMATION, QMessageBox::Information, {"OK"}, "OK", IDOK, "OK"},
        {MB_ICONWARNING, QMessageBox::Warning, {"OK"}, "OK", IDOK, "OK"},
        {MB_YESNO | MB_ICONQUESTION,
         QMessageBox::Question,
         {"はい(&Y)", "いいえ(&N)"},
         "いいえ(&N)",
         IDNO,
         "はい(&Y)"},
        {MB_YESNO | MB_ICONQUESTION,
         QMessageBox::Question,
         {"はい(&Y)", "いいえ(&N)"},
         "はい(&Y)",
         IDYES,
         "はい(&Y)"},
        {MB_YESNO | MB_DEFBUTTON2,
         QMessageBox::NoIcon,
         {"はい(&Y)", "いいえ(&N)"},
         "はい(&Y)",
         IDYES,
         "いいえ(&N)"},
        {MB_OKCANCEL | MB_ICONWARNING,
         QMessageBox::Warning,
         {"OK", "キャンセル"},
         "キャンセル",
         IDCANCEL,
         "OK"},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        EXPECT_EQ(ShowAndClick(c.style, c.click, seen), c.answer) << c.style;
        EXPECT_EQ(seen.title, "ダイヤルアップ接続設定の同期中止");
        EXPECT_TRUE(seen.text.startsWith("ダイヤルアップ接続の同期設定を行わない場合、\n"));
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        for (const QString& b : c.buttons) EXPECT_TRUE(seen.buttons.contains(b)) << b.toStdString();
        EXPECT_EQ(seen.buttons.size(), c.buttons.size());
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.style;
    }
}

namespace {
int g_fronts = 0;
void CountFront(void*) {
    ++g_fronts;
}
}  // namespace

TEST(MessageBox, SharedErrorBoxesComeAfterTheMainWindowIsInFront) {
    g_fronts = 0;
    {
        ModalScript script;
        script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT, IDOK, MB_ICONERROR)
            .Box(IDS_WRITE_ERROR_CAPTION, IDS_WRITE_ERROR_TEXT, IDOK, MB_ICONERROR);
        // During the main window's own initialisation there is nothing to bring forward.
        ShowCommError();
        EXPECT_EQ(g_fronts, 0);
        SetBringToFront(CountFront, nullptr);
        ShowWriteError();
        EXPECT_EQ(g_fronts, 1);
        ASSERT_EQ(script.Shown().size(), 2u);
        EXPECT_EQ(script.Shown()[0].owner, nullptr);
        EXPECT_EQ(script.Shown()[1].text, "正しく書き込みが行われませんでした。");
    }
    SetBringToFront(nullptr, nullptr);
}

TEST(ModalHook, ADialogTheDriverLeavesOpenIsClosed) {
    bool driven = false;
    SetModalHook(nullptr, [&](QDialog& d) {
        driven = true;
        EXPECT_TRUE(d.isVisible());
    });
    QDialog dialog;
    EXPECT_EQ(RunModal(dialog), kDialogLeftOpen);
    EXPECT_TRUE(driven);
    SetModalHook(nullptr, [](QDialog& d) { d.accept(); });
    EXPECT_EQ(RunModal(dialog), IDOK);
    SetModalHook(nullptr, [](QDialog& d) { d.reject(); });
    EXPECT_EQ(RunModal(dialog), IDCANCEL);
    ClearModalHook();
    EXPECT_FALSE(ModalHookActive());
}
