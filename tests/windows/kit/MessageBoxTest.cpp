#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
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

// The delete question with an entry name as long as a name may be (100 bytes, no space to wrap
// at): every line of the real box fits its label, and the name keeps its start and its end.
TEST(MessageBox, ALongEntryNameInTheDeleteQuestionIsShownWhole) {
    const QString name = QStringLiteral("start.") + QString(84, QLatin1Char('a')) +
                         QStringLiteral(".end.jp");
    ASSERT_EQ(name.size(), 97);
    const QString shown = NameInMessage(name);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("start."))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".end.jp"))) << shown.toStdString();
    EXPECT_EQ(NameInMessage(QStringLiteral("y.example")), QStringLiteral("y.example"));
    bool fits = false, seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            seen = true;
            const QFontMetrics fm(label->font());
            fits = true;
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                if (fm.horizontalAdvance(line) > label->contentsRect().width()) {
                    fits = false;
                    ADD_FAILURE() << fm.horizontalAdvance(line) << " > "
                                  << label->contentsRect().width() << ": " << line.toStdString();
                }
        }
        box->reject();
    });
    (void)ShowMessageText(nullptr, IDS_ENTRY_DELETE_CAPTION,  // the answer is not the point
                          ResFormat(IDS_ENTRY_DELETE_TEXT, shown), MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(seen) << "no box with its label";
    EXPECT_TRUE(fits) << "a line of the box is cut";
}
