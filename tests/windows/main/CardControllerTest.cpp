// The card controller without a window, against the virtual card: bringing the card up, the
// signal display, arrival and removal, and what waits while a card exchange pauses.
#include <QSignalSpy>
#include <QTimer>
#include <thread>
#include <fstream>
#include <sstream>

#include "CardRig.h"
#include "platform/process/Pause.h"
#include "res/StringIds.h"

namespace {

using namespace std::chrono_literals;
using Box = ScriptedCardView::Box;
using Boxes = std::vector<Box>;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using CardControllerTest = CardRig;

// How the card comes up at the start, by what the card holds and what the user answers.
TEST_F(CardControllerTest, BringingTheCardUp) {
    struct Case {
        const char* name;
        std::vector<std::string> card;
        std::vector<ScriptedCardView::PinAnswer> pins, puks;
        std::int32_t state;
        bool pinLockOn;
        Boxes boxes;
        std::vector<int> pinRemaining, pukRemaining;
    };
    const Case cases[] = {
        {"no PIN", {}, {}, {}, Ready, false, {}, {}, {}},
        {"PIN asked", {"--pin", "1234", "--lock", "on"}, {{IDOK, "1234"}}, {}, Ready, true, {},
         {3}, {}},
        {"wrong PIN, then the right one",
         {"--pin", "1234", "--lock", "on"},
         {{IDOK, "9999"}, {IDOK, "1234"}},
         {},
         Ready,
         true,
         {{IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT}},
         {3, 2},
         {}},
        {"PIN cancelled", {"--pin", "1234", "--lock", "on"}, {{IDCANCEL, ""}}, {},
         PinNotEntered, false, {}, {3}, {}},
        {"PIN blocked, the PUK and a new PIN",
         {"--pin", "1234", "--puk", "12345678", "--lock", "on"},
         {{IDOK, "1111"}, {IDOK, "1111"}, {IDOK, "1111"}},
         {{IDOK, "12345678", "4321"}},
         Ready,
         true,
         {{IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT},
          {IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT},
          {IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT}},
         {3, 2, 1},
         {10}},
        {"PUK cancelled",
         {"--pin", "1234", "--lock", "on"},
         {{IDOK, "1111"}, {IDOK, "1111"}, {IDOK, "1111"}},
         {{IDCANCEL, "", ""}},
         PukNotEntered,
         false,
         {{IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT},
          {IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT},
          {IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT}},
         {3, 2, 1},
         {10}},
        {"no USIM", {"--sim", "absent"}, {}, {}, UsimMissing, false,
         {{IDS_USIM_MISSING_CAPTION, IDS_USIM_MISSING_TEXT}}, {}, {}},
        {"another maker's device", {"--identity", "OTHER,MODEM"}, {}, {}, NoCard, false,
         {{IDS_DEVICE_CHECK_CAPTION, IDS_DEVICE_CHECK_TEXT}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCard(c.card);
        view_ = ScriptedCardView{};
        view_.pinAnswers.assign(c.pins.begin(), c.pins.end());
        view_.pukAnswers.assign(c.puks.begin(), c.puks.end());
        QSignalSpy controls(&MakeCard(), &CardController::controlsChanged);
        card_->ReadEntryNames();
        card_->Start();
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(card_->State().m_bPinLockOn, c.pinLockOn);
        EXPECT_EQ(view_.boxes, c.boxes);
        EXPECT_EQ(view_.pinRemaining, c.pinRemaining);
        EXPECT_EQ(view_.pukRemaining, c.pukRemaining);
        EXPECT_EQ(view_.commErrors, 0);
        EXPECT_FALSE(modem_.IsOpen()) << "the port is closed after the start";
        EXPECT_GE(controls.count(), 1) << "the window was not told the state";
        EXPECT_TRUE(view_.pinAnswers.empty() && view_.pukAnswers.empty());
        card_.reset();
        sim_.reset();
    }
}

TEST_F(CardControllerTest, WithoutAPortTheCardIsNoneAndDiallingNotUsable) {
    StartedCard();
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(card_->State().m_bDialupUsable);
    EXPECT_EQ(card_->State().m_entryNames[0], kApn) << "the factory entry was made";
}

// A card still busy after power-up is asked again every 100 ms, through the thread's pause.
// A wrong PIN whose answer an earlier command's late OK stands in for: the card's state read
// afterwards still asks for the PIN, so the dialog asks again with the attempt spent, and the
// card is never taken for ready.
TEST_F(CardControllerTest, AWrongPinAfterAStrayOkIsAskedForAgain) {
    StartCard({"--pin", "1234", "--lock", "on", "--fault", "overtaken=3600,ATE0", "--fault",
               "slow=1000,AT+CPIN="});
    view_.pinAnswers = {{IDOK, "9999"}, {IDCANCEL, ""}};
    StartedCard();
    EXPECT_EQ(State(), PinNotEntered);
    EXPECT_EQ(view_.pinRemaining, (std::vector<int>{3, 2}));
    EXPECT_EQ(view_.commErrors, 0);
}

TEST_F(CardControllerTest, ABusyCardIsAskedAgainThroughThePauseUntilReady) {
    StartCard({"--busy-ms", "400"});
    std::vector<std::chrono::milliseconds> pauses;
    platform::PauseInstaller pause([&](std::chrono::milliseconds d) {
        pauses.push_back(d);
        std::this_thread::sleep_for(d);  // the card's own busy time passes for real
    });
    StartedCard();
    EXPECT_EQ(State(), Ready);
    ASSERT_FALSE(pauses.empty()) << "the card was not busy at all";
    for (const auto d : pauses) EXPECT_EQ(d, 100ms);
    EXPECT_EQ(view_.commErrors, 0);
}

// A card that stays busy is given up once the limit has passed on the preparation's clock; the
// pause moves that clock on, so the test does not wait the 20 s.
TEST_F(CardControllerTest, ACardThatStaysBusyIsGivenUpAfterTheLimit) {
    StartCard({"--busy-ms", "600000"});
    auto now = std::chrono::steady_clock::now();
    std::chrono::milliseconds paused{0};
    platform::PauseInstaller pause([&](std::chrono::milliseconds d) { paused += d; });
    MakeCard([&] { return now + paused; });
    const auto start = std::chrono::steady_clock::now();
    card_->ReadEntryNames();
    card_->Start();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_EQ(State(), NoCard);
    EXPECT_EQ(view_.commErrors, 1);
    EXPECT_GE(paused, std::chrono::milliseconds(CCardPreparation::kSimBusyLimitMs));
    EXPECT_LT(paused, std::chrono::milliseconds(CCardPreparation::kSimBusyLimitMs + 200));
}

TEST_F(CardControllerTest, SignalDisplayStartsReadsTheLevelAndStopsWithThePortClosed) {
    StartCard({"--signal", "3"});
    config_.AntDispOneshot = 0;
    StartedCard();
    ASSERT_EQ(State(), Ready);
    QSignalSpy display(card_.get(), &CardController::displayChanged);
    QSignalSpy watch(card_.get(), &CardController::signalWatchChanged);
    card_->ToggleSignalWatch();
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_TRUE(modem_.IsOpen());
    EXPECT_EQ(card_->State().m_antennaLevel, 3);
    ASSERT_EQ(watch.count(), 1);
    EXPECT_TRUE(watch.takeFirst().at(0).toBool());
    ASSERT_GE(display.count(), 1);
    EXPECT_EQ(display.last().at(0).toInt(), SignalWatch);
    EXPECT_EQ(display.last().at(1).toInt(), 3);
    card_->ToggleSignalWatch();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(modem_.IsOpen());
    ASSERT_EQ(watch.count(), 1);
    EXPECT_FALSE(watch.takeFirst().at(0).toBool());
}

TEST_F(CardControllerTest, TheOneClickDisplayEndsByItself) {
    StartCard();
    config_.AntDispOneshotTime = 1;
    StartedCard();
    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    EXPECT_TRUE(PumpUntil([&] { return State() == Ready; }, 5000));
    EXPECT_FALSE(modem_.IsOpen());
}

// A level that cannot be read is said once and ends the display; no read follows.
TEST_F(CardControllerTest, AFailedLevelReadIsSaidOnceAndEndsTheDisplay) {
    StartCard();
    config_.AntDispOneshot = 0;
    StartedCard();
    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    ASSERT_EQ(sim_->Control("remove"), 0);
    card_->RefreshStateDisplay(true);  // the signal poll
    EXPECT_EQ(view_.commErrors, 1);
    EXPECT_TRUE(PumpUntil([&] { return State() == Ready; }, 3000)) << "the queued stop";
    EXPECT_FALSE(modem_.IsOpen());
    Pump(300);
    EXPECT_EQ(view_.commErrors, 1);
}

// A poll asked for inside a paused exchange does not talk to the card then: it reads the level
// once the pause is over.
TEST_F(CardControllerTest, APollDuringAPauseReadsAfterIt) {
    const std::string log = dir_.path() + "/card.log";
    StartCard({"--log", log});
    config_.AntDispOneshot = 0;
    StartedCard();
    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    Pump(200);
    const int before = Count(Slurp(log), "< AT##EANT");
    QSignalSpy display(card_.get(), &CardController::displayChanged);
    QTimer::singleShot(10ms, card_.get(), [&] { card_->RefreshStateDisplay(true); });
    platform::PauseFor(100ms);
    EXPECT_EQ(display.count(), 1) << "the state is shown at once, as it stands";
    std::this_thread::sleep_for(200ms);  // the card writes its log a moment after a command
    EXPECT_EQ(Count(Slurp(log), "< AT##EANT"), before) << "the card was asked inside the pause";
    Pump(50);
    EXPECT_EQ(display.count(), 2);
    EXPECT_TRUE(PumpUntil([&] { return Count(Slurp(log), "< AT##EANT") == before + 1; }, 3000));
    card_->ToggleSignalWatch();
}

TEST_F(CardControllerTest, ACardArrivingIsBroughtUpAndOneRemovedIsNone) {
    StartedCard();
    ASSERT_EQ(State(), NoCard);
    QSignalSpy restore(card_.get(), &CardController::restoreRequested);
    view_.pinAnswers = {{IDOK, "1234"}};
    StartCard({"--pin", "1234", "--lock", "on"}, /*announced=*/true);
    EXPECT_TRUE(PumpUntil([&] { return State() == Ready; }));
    EXPECT_FALSE(port_.empty()) << "the port was discovered";
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_EQ(restore.count(), 1) << "CardDtctRising brings the window back";
    EXPECT_TRUE(card_->State().m_bDialupUsable);

    card_->ToggleSignalWatch();
    ASSERT_EQ(State(), SignalWatch);
    ASSERT_EQ(sim_->Control("remove"), 0);
    EXPECT_TRUE(PumpUntil([&] { return State() == NoCard; }));
    EXPECT_FALSE(modem_.IsOpen());
    EXPECT_FALSE(card_->State().m_bPinLockOn);
    Pump(300);
    EXPECT_EQ(view_.commErrors, 0) << "the display's end asked the card that had gone";
}

// Gone during a connection, the card leaves the state to the connection's end.
TEST_F(CardControllerTest, ACardGoneDuringAConnectionIsToldTheConnection) {
    StartCard({}, /*announced=*/true);
    port_ = sim_->link();
    StartedCard();
    ASSERT_EQ(State(), Ready);
    card_->SetState(OwnConnection);
    ASSERT_EQ(sim_->Control("remove"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !connection_.calls.empty(); }));
    EXPECT_EQ(connection_.calls, std::vector<std::string>{"card gone"});
    EXPECT_EQ(State(), OwnConnection);
    card_->OnCardPresence(false);
    EXPECT_EQ(connection_.calls, (std::vector<std::string>{"card gone", "card gone"}));
}

TEST_F(CardControllerTest, TheCardPresenceMessageSetsNoCardAndBringsTheCardBack) {
    StartCard();
    StartedCard();
    ASSERT_EQ(State(), Ready);
    card_->OnCardPresence(false);
    EXPECT_EQ(State(), NoCard);
    card_->OnCardPresence(true);
    EXPECT_EQ(State(), Ready);
}

}  // namespace
