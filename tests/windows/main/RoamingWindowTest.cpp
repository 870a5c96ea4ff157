// The roaming guard through the main window, with the virtual card switched to roaming while
// the window runs: the registration under the state picture and in the tray's tip, the question
// before the dial, and its "do not ask again".
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "windows/main/MainWindowFixture.h"
#include "windows/main/TrayController.h"
#include "windows/main/CTrayIcon.h"
#include "windows/rules/RoamingRules.h"

namespace {

std::function<void(QDialog&)> AnswerRoaming(bool dial, bool dontAskAgain, bool* asked) {
    return [=](QDialog& d) {
        *asked = d.objectName() == "roamingQuestion";
        EXPECT_EQ(d.windowTitle(), ResText(IDS_ROAMING_CAPTION));
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->text().indexOf(QString(kDefaultApn)), -1) << box->text().toStdString();
        if (dontAskAgain) box->checkBox()->setChecked(true);
        box->button(dial ? QMessageBox::Yes : QMessageBox::No)->click();
    };
}

TEST_F(MainWindowTest, ConnectingWhileRoamingAsksFirst) {
    StartAgreeingCard({"--signal", "2"});
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    // At home: the usual question only.
    script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                   ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDNO);
    Ctl<QPushButton>(1018)->click();
    EXPECT_EQ(State(), Ready);
    EXPECT_EQ(Window().findChild<QLabel*>("registrationText")->text(), "ホーム");

    // The network moves the card to roaming: asked first, No dials nothing.
    ASSERT_EQ(card_->Control("registration roaming"), 0);
    bool asked = false;
    script.Dialog(AnswerRoaming(false, false, &asked));
    Ctl<QPushButton>(1018)->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(State(), Ready);
    EXPECT_EQ(Window().findChild<QLabel*>("registrationText")->text(), "ローミング");
    EXPECT_TRUE(LoadAskWhileRoaming(paths_.ini));

    // Yes and "do not ask again": the usual question follows; the next time only it comes.
    asked = false;
    script.Dialog(AnswerRoaming(true, true, &asked));
    script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                   ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDNO);
    Ctl<QPushButton>(1018)->click();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(LoadAskWhileRoaming(paths_.ini));
    script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                   ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDNO);
    Ctl<QPushButton>(1018)->click();
    EXPECT_EQ(State(), Ready);
    // The tray's tip says it on its second line.
    EXPECT_NE(app_->Tray().Icon().DefaultTip().find("\nローミング"), std::string::npos)
        << app_->Tray().Icon().DefaultTip();
}

}  // namespace
