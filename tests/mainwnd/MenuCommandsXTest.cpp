// The main window's settings and help commands, chosen from menu 161 with real pointer clicks on
// an X server with a window manager, against the virtual card.
#include <QMenuBar>

#include "MenuClick.h"
#include "XTestSupport.h"
#include "mainwnd/MainWindowFixture.h"
#include "res/Menus.h"
#include "res/ResText.h"

using xtest::WaitFor;

namespace {

class MenuCommandsX : public MainWindowTest {
protected:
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
    bool PortOpen() { return app_->m_cardModem.IsOpen(); }
    void WaitNoCard() { ASSERT_TRUE(WaitFor([&] { return State() == NoCard; })); }
};

QString LabelText(QDialog& d, int id) {
    auto* l = Control<QLabel>(&d, id);
    // A missing control gives a text with its id, so a comparison fails with a readable message
    // instead of a null access.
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
        // A handler has to close its dialog, or the modal loop, and with it Choose(), would not
        // return.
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
        // A card without a stored number leaves the field empty; this is not treated as a
        // communication error.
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
    // The fault is set only once the signal display runs, so the start and the opening of the port
    // are not disturbed.
    ASSERT_EQ(card_->Control("fault garbage=40"), 0);
    script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
    Choose(ID_HELP_CARD_INFO);
    EXPECT_TRUE(PortOpen()) << "the signal display goes on with the port";
    ASSERT_EQ(card_->Control("fault clear"), 0);
    // Stops the display, so the next command has to open the port itself.
    Ctl<QPushButton>(1038)->click();
    ASSERT_EQ(State(), Ready);
    // No answer at all to the number query.
    ASSERT_EQ(card_->Control("fault silent=CNUM"), 0);
    script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT);
    Choose(ID_HELP_CARD_INFO);
    // Here the command opened the port, so it closes it after the failure too; above, the port
    // belonged to the signal display and stayed open.
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(State(), Ready);
}

TEST_F(MenuCommandsX, CardRemovedWhileTheCardInformationIsOpen) {
    StartCard(Announced(root_.path() + "/dev", {"--number", "0801111"}));
    ModalScript script;
    StartShown();
    script.Dialog([&](QDialog& d) {
        ASSERT_EQ(card_->Control("remove"), 0);
        // Waiting inside the handler keeps events flowing, so the window can react to the removal
        // under the open dialog.
        ASSERT_TRUE(WaitFor([&] { return State() == NoCard; }));
        EXPECT_EQ(LabelText(d, 1021), "0801111");  // what was read stays shown
        Control<QPushButton>(&d, 1)->click();
    });
    Choose(ID_HELP_CARD_INFO);
    EXPECT_EQ(State(), NoCard);
    // The item is grayed as soon as the card is gone, although the command was still showing its
    // dialog at that moment.
    EXPECT_FALSE(ItemEnabled(ID_HELP_CARD_INFO));
    EXPECT_FALSE(PortOpen());
}

}  // namespace
