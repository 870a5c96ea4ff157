// The card's commands without a window, against the virtual card: each in its frame, with the
// user's answers scripted.
#include "CardRig.h"
#include "res/StringIds.h"

namespace {

using Box = ScriptedCardView::Box;
using Boxes = std::vector<Box>;

using CardCommandsTest = CardRig;

// The PIN check dialog's outcome as the command reads it.
TEST_F(CardCommandsTest, PinLockFollowsTheDialogsOutcome) {
    struct Case {
        const char* name;
        int result;
        bool changed;
        std::int32_t state;
        bool pinLockOn;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, true, Ready, true},
        {"changed: the lock read again", IDOK, true, Ready, true},
        {"the PIN got blocked", IDOK, false, PukNotEntered, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = ScriptedCardView{};
        view_.pinAnswers = {{IDOK, "1234"}};
        StartCard({"--pin", "1234", "--lock", "on"});
        StartedCard();
        ASSERT_EQ(State(), Ready);
        view_.pinCommandResult = c.result;
        view_.pinCommandChanged = c.changed;
        commands_->PinLock();
        EXPECT_EQ(view_.pinLockDialogs, 1);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(card_->State().m_bPinLockOn, c.pinLockOn);
        EXPECT_FALSE(card_->State().m_bPinCommandRunning);
        EXPECT_FALSE(modem_.IsOpen());
        card_.reset();
        sim_.reset();
    }
}

TEST_F(CardCommandsTest, PinChangeIsRefusedWhileThePinCheckIsOff) {
    StartCard();
    StartedCard();
    commands_->PinChange();
    EXPECT_EQ(view_.pinChangeDialogs, 0);
    EXPECT_EQ(view_.boxes, (Boxes{{IDS_PIN_CHANGE_REFUSED_CAPTION, IDS_PIN_CHANGE_REFUSED_TEXT}}));
    EXPECT_FALSE(modem_.IsOpen());
}

// A card that does not come up runs no command: the preparation's message, the port closed.
TEST_F(CardCommandsTest, ACardThatDoesNotComeUpRunsNoCommand) {
    port_ = dir_.path() + "/no-such-port";
    StartedCard();
    ASSERT_EQ(State(), CardError);
    view_.boxes.clear();
    commands_->PinLock();
    EXPECT_EQ(view_.pinLockDialogs, 0);
    EXPECT_EQ(view_.boxes, (Boxes{{IDS_PORT_OPEN_ERROR_CAPTION, IDS_PORT_OPEN_ERROR_TEXT}}));
    EXPECT_FALSE(modem_.IsOpen());
}

TEST_F(CardCommandsTest, CardInformationShowsTheNumberAndTheVersion) {
    StartCard({"--number", "09012345678", "--version", "2.01.007"});
    StartedCard();
    commands_->CardInfo();
    ASSERT_EQ(view_.shownInfo.size(), 1u);
    EXPECT_EQ(view_.shownInfo[0].phoneNumber, "09012345678");
    EXPECT_EQ(view_.shownInfo[0].version, "2.01.007");
    EXPECT_FALSE(modem_.IsOpen());
}

// The card's contexts against the entries before the dial-up settings: the sheet opens only
// when they agree or were made to.
TEST_F(CardCommandsTest, DialupSettingsOpenOnlyOnAgreeingLists) {
    StartCard();
    StartedCard();
    EXPECT_TRUE(commands_->PrepareDialupSettings());
    EXPECT_EQ(view_.syncDialogs, 0);
    card_.reset();
    sim_ = std::make_unique<CardSimProcess>(std::vector<std::string>{"--context", "1=other.apn"});
    port_ = sim_->link();
    view_.syncAnswer = IDCANCEL;
    StartedCard();
    ASSERT_EQ(view_.syncDialogs, 1);
    EXPECT_FALSE(commands_->PrepareDialupSettings());
    EXPECT_EQ(view_.syncDialogs, 2);
    EXPECT_FALSE(card_->State().m_bDialupUsable);
    EXPECT_FALSE(modem_.IsOpen());
}

TEST_F(CardCommandsTest, RemoveEndsTheDisplayAndEjectsTheCard) {
    StartCard({}, /*announced=*/true);
    port_ = sim_->link();
    config_.AntDispOneshot = 0;
    StartedCard();
    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    commands_->Remove();
    EXPECT_NE(State(), SignalWatch);
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_EQ(view_.activateCount, 1);
    EXPECT_EQ(view_.boxes, (Boxes{{IDS_REMOVE_CARD_CAPTION, IDS_REMOVE_CARD_TEXT}}));
    EXPECT_TRUE(PumpUntil([&] { return State() == NoCard; })) << "the removal was not seen";
}

}  // namespace
