// The virtual card's AT model, as transcripts: each line sent and the exact bytes answered.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "CardModel.h"
#include "Faults.h"
#include "StateFile.h"

using namespace cardsim;

namespace {

// One exchange: the line goes to Execute without its CR, and the answer is compared byte for byte,
// framing included, so an empty answer demands silence. The steps of one Play call run in order on
// the same card and build on what earlier steps left behind: error mode, attempts left, lock and
// contexts.
struct Step {
    const char* line;
    std::string answer;
};

// The time is taken once per call, so no time passes on the card between the steps. A mismatch
// does not stop the run, so one wrong step can make later ones fail too; look at the first
// failure.
void Play(CardModel& card, const std::vector<Step>& steps, const char* name,
          Clock::time_point now = Clock::now()) {
    for (const auto& s : steps)
        EXPECT_EQ(card.Execute(s.line, now), s.answer) << name << ": " << s.line;
}

const std::string OK = "\r\nOK\r\n";
// The information line and the final OK each carry their own CR LF pair in front and behind:
// Info("3") is "\r\n3\r\n\r\nOK\r\n". Answers with several information lines are written out in
// the tests, because those lines share one leading pair.
std::string Info(const std::string& line) {
    return "\r\n" + line + "\r\n" + OK;
}
// The numeric form, which the card uses only after AT+CMEE=1; before that the same failure is a
// plain ERROR. It is a final result itself, so no OK follows.
std::string Cme(int n) {
    return "\r\n+CME ERROR: " + std::to_string(n) + "\r\n";
}

// The codes and the lock are set before the card is built and powered up, so it starts by waiting
// for its PIN. The attempt counters keep their defaults, which the tests rely on as 3 for the PIN
// and 10 for the PUK.
CardModel LockedCard() {
    PersistentState state;
    state.pin = "1234";
    state.puk = "87654321";
    state.lock = true;
    CardModel card(CardConfig{}, state);
    card.PowerUp(Clock::now());
    return card;
}

// Format switches apply to the answer of the very line that sets them: ATV0 is answered "0\r" and
// ATV1Q1 with nothing. Commands joined in one line share one final result, and an error keeps the
// output already produced, as ATI0+FOO shows. Echo is only a flag here: the first answer holds no
// echo although echo is still on when the line arrives.
TEST(CardModel, SetUpAndIdentity) {
    CardModel card(CardConfig{}, PersistentState{});
    card.PowerUp(Clock::now());
    EXPECT_TRUE(card.Echo());
    Play(card,
         {{"ATE0Q0V1+CMEE=0", OK},
          {"ATI0", Info("VOLANTE")},
          {"ati1", Info("ZR5KA")},
          {"AT+GMR", Info("1.00.000")},
          {"AT##EANT", Info("3")},
          {"AT+CNUM", OK},
          {"AT+FOO", "\r\nERROR\r\n"},
          {"ATI0;+CGMM", "\r\nVOLANTE\r\nZR5KA\r\n" + OK},
          {"ATI0+FOO", "\r\nVOLANTE\r\n\r\nERROR\r\n"},
          {"AT", OK},
          {"hello", ""},
          {"ATV0", "0\r"},
          {"ATI9", "4\r"},
          {"ATV1Q1", ""},
          {"ATQ0", OK}},
         "setup");
    EXPECT_FALSE(card.Echo());
}

// One wrong PIN is reported first as plain ERROR, then by number. The two wrong entries leave one
// of three attempts, so the card still asks for the PIN; a third would change that answer to SIM
// PUK. The refused mode 3 leaves mode 2 in force.
TEST(CardModel, ErrorModes) {
    CardModel card = LockedCard();
    Play(card,
         {{"AT+CPIN=\"1111\"", "\r\nERROR\r\n"},
          {"AT+CMEE=1", OK},
          {"AT+CPIN=\"1111\"", Cme(16)},
          {"AT+CMEE=2", OK},
          {"AT+CPIN?", Info("+CPIN: SIM PIN")},
          {"AT+CNUM", "\r\n+CME ERROR: SIM PIN required\r\n"},
          {"AT+CMEE=3", "\r\nERROR\r\n"},
          {"AT+CMEE?", Info("+CMEE: 2")}},
         "error modes");
}

// Three wrong PINs take the counter from 3 to 0, and from then on AT##ERCN counts PUK attempts. A
// lone code in that state gets 12 and costs nothing: the next wrong PUK takes the count from 10 to
// 9, not to 8.
TEST(CardModel, PinBlocksThenPukUnblocksThenUsimFails) {
    CardModel card = LockedCard();
    Play(card,
         {{"AT+CMEE=1", OK},
          {"AT##ERCN", Info("3")},
          {"AT+CLCK=\"SC\",2", Cme(11)},
          {"AT+CPIN=\"0000\"", Cme(16)},
          {"AT+CPIN=\"0001\"", Cme(16)},
          {"AT##ERCN", Info("1")},
          {"AT+CPIN=\"0002\"", Cme(16)},
          {"AT+CPIN?", Info("+CPIN: SIM PUK")},
          {"AT##ERCN", Info("10")},
          {"AT+CPIN=\"1234\"", Cme(12)},
          {"AT+CPIN=\"11111111\",\"4321\"", Cme(16)},
          {"AT##ERCN", Info("9")},
          {"AT+CPIN=\"87654321\",\"12\"", Cme(3)},
          {"AT+CPIN=\"87654321\",\"4321\"", OK},
          {"AT+CPIN?", Info("+CPIN: READY")},
          {"AT##ERCN", Info("3")},
          {"AT+CPIN=\"4321\"", Cme(3)}},
         "pin and puk");
    EXPECT_EQ(card.State().pin, "4321");
    // The right PUK restores the full count, although one attempt had been used.
    EXPECT_EQ(card.State().pukLeft, 10);

    PersistentState blocked = card.State();
    // Setting the counters directly saves nine more wrong PUKs. The last wrong PUK is still
    // answered 16; only the commands after it show the lost USIM as 13.
    blocked.pinLeft = 0;
    blocked.pukLeft = 1;
    CardModel last(CardConfig{}, blocked);
    last.PowerUp(Clock::now());
    Play(last,
         {{"AT+CMEE=1", OK},
          {"AT+CPIN?", Info("+CPIN: SIM PUK")},
          {"AT+CPIN=\"00000000\",\"1111\"", Cme(16)},
          {"AT+CPIN?", Cme(13)},
          {"AT##ERCN", Cme(13)}},
         "usim lost");
}

// The PIN can be changed only while the lock is on, so the first AT+CPWD gets 3 even with the
// right PIN. A wrong PIN given to AT+CLCK uses the same counter as AT+CPIN, 3 to 2, and the right
// one sets it back to 3. After the change the old PIN counts as wrong.
TEST(CardModel, LockAndChangePinCountAttempts) {
    CardModel card(CardConfig{}, PersistentState{});
    card.PowerUp(Clock::now());
    Play(card,
         {{"AT+CMEE=1", OK},
          {"AT+CLCK=\"SC\",2", Info("+CLCK: 0")},
          {"AT+CPWD=\"SC\",\"0000\",\"1234\"", Cme(3)},
          {"AT+CLCK=\"SC\",1,\"9999\"", Cme(16)},
          {"AT##ERCN", Info("2")},
          {"AT+CLCK=\"SC\",1,\"0000\"", OK},
          {"AT##ERCN", Info("3")},
          {"AT+CLCK=\"SC\",2", Info("+CLCK: 1")},
          {"AT+CPWD=\"SC\",\"9999\",\"1234\"", Cme(16)},
          {"AT+CPWD=\"SC\",\"0000\",\"12\"", Cme(3)},
          {"AT+CPWD=\"SC\",\"0000\",\"1234\"", OK},
          {"AT+CLCK=\"SC\",0,\"0000\"", Cme(16)},
          {"AT+CLCK=\"SC\",0,\"1234\"", OK},
          {"AT+CLCK=\"XX\",2", Cme(4)}},
         "lock");
    EXPECT_FALSE(card.State().lock);
    EXPECT_EQ(card.State().pin, "1234");
    // Reading the flag clears it, so a change is reported once however many commands caused it;
    // whoever takes it must act on it.
    EXPECT_TRUE(card.TakeStateChanged());
    EXPECT_FALSE(card.TakeStateChanged());
}

// Context numbers run from 1 to 16 and names keep their case. A number without further parameters
// deletes that context, and an empty parameter list deletes them all, after which the query gives
// a bare OK.
TEST(CardModel, Contexts) {
    CardModel card(CardConfig{}, PersistentState{});
    card.PowerUp(Clock::now());
    Play(card,
         {{"AT+CGDCONT?", OK},
          {"AT+CGDCONT=1,\"IP\",\"apn.one\"", OK},
          {"AT+CGDCONT=16,\"IP\",\"Apn.Sixteen\"", OK},
          {"AT+CGDCONT=17,\"IP\",\"x\"", "\r\nERROR\r\n"},
          {"AT+CGDCONT?",
           "\r\n+CGDCONT: 1,\"IP\",\"apn.one\",\"0.0.0.0\",0,0\r\n"
           "+CGDCONT: 16,\"IP\",\"Apn.Sixteen\",\"0.0.0.0\",0,0\r\n" +
               OK},
          {"AT+CGDCONT=1", OK},
          {"AT+CGDCONT?", Info("+CGDCONT: 16,\"IP\",\"Apn.Sixteen\",\"0.0.0.0\",0,0")},
          {"AT+CGDCONT=", OK},
          {"AT+CGDCONT?", OK}},
         "contexts");
}

TEST(CardModel, SimSettingsAndBusy) {
    struct Case {
        SimSetting sim;
        int busyMs;
        std::string answer;
    } cases[] = {
        {SimSetting::Absent, 0, Cme(10)},
        {SimSetting::Failure, 0, Cme(13)},
        {SimSetting::Wrong, 0, Cme(15)},
        {SimSetting::Ready, 60000, Cme(14)},
        {SimSetting::Ready, 0, Info("+CPIN: READY")},
    };
    for (const auto& c : cases) {
        CardConfig config;
        config.sim = c.sim;
        config.busyMs = c.busyMs;
        CardModel card(config, PersistentState{});
        const auto start = Clock::now();
        card.PowerUp(start);
        // Without this the refusals below would be a plain ERROR and could not be told apart. The
        // card accepts it even with no USIM or a busy one.
        card.Execute("AT+CMEE=1", start);
        EXPECT_EQ(card.Execute("AT+CPIN?", start), c.answer);
        // Busy time counts from the instant given to PowerUp and its end is exclusive: at start +
        // 60000 ms the card is ready. Passing the time in spares the test a real wait.
        if (c.busyMs) {
            EXPECT_EQ(card.Execute("AT+CPIN?", start + std::chrono::milliseconds(c.busyMs)),
                      Info("+CPIN: READY"));
        }
    }
}

// The digits before '#' choose the context, and the handler receives its number and name. The
// handler returns the bare result word; the card adds the framing.
TEST(CardModel, DialNeedsADefinedContextAndAPeer) {
    PersistentState state;
    state.contexts[2] = "apn.two";
    CardModel card(CardConfig{}, state);
    card.PowerUp(Clock::now());
    // Context 2 is defined, but with no handler set there is no peer to connect to.
    EXPECT_EQ(card.Execute("ATD*99***2#", Clock::now()), "\r\nNO CARRIER\r\n");
    card.SetDialHandler([](int id, const std::string& apn) {
        return id == 2 && apn == "apn.two" ? std::string("CONNECT") : std::string("NO CARRIER");
    });
    EXPECT_EQ(card.Execute("ATD*99***2#", Clock::now()), "\r\nCONNECT\r\n");
    EXPECT_EQ(card.Execute("ATD*99***3#", Clock::now()), "\r\nNO CARRIER\r\n");
    // A USIM that waits for its PIN gives no packet service: no carrier, not a card error.
    state.lock = true;
    // This handler would accept any call, so the NO CARRIER below can come only from the card
    // itself.
    CardModel locked(CardConfig{}, state);
    locked.PowerUp(Clock::now());
    locked.SetDialHandler([](int, const std::string&) { return std::string("CONNECT"); });
    EXPECT_EQ(locked.Execute("ATD*99***2#", Clock::now() + std::chrono::seconds(30)),
              "\r\nNO CARRIER\r\n");
}

// Every code becomes four stars whatever its length, so the log does not show how long it was.
// Command names match in either case, the "SC" argument stays readable, and a code whose closing
// quote is missing is masked to the end of the line.
TEST(CardModel, LogMasksCodes) {
    EXPECT_EQ(MaskSecrets("AT+CPIN=\"1234\""), "AT+CPIN=\"****\"");
    EXPECT_EQ(MaskSecrets("AT+CPIN=\"12345678\",\"4321\""), "AT+CPIN=\"****\",\"****\"");
    EXPECT_EQ(MaskSecrets("AT+CLCK=\"SC\",1,\"1234\""), "AT+CLCK=\"SC\",1,\"****\"");
    EXPECT_EQ(MaskSecrets("at+cpwd=\"SC\",\"1234\",\"5678\""), "at+cpwd=\"SC\",\"****\",\"****\"");
    EXPECT_EQ(MaskSecrets("AT+CPIN=\"12"), "AT+CPIN=\"****");
    EXPECT_EQ(MaskSecrets("AT+CGDCONT=1,\"IP\",\"apn\""), "AT+CGDCONT=1,\"IP\",\"apn\"");
}

TEST(CardState, RoundTripAndDamage) {
    PersistentState s;
    s.pin = "4321";
    s.lock = true;
    s.pinLeft = 1;
    s.contexts[3] = "apn.three";
    PersistentState back;
    ASSERT_TRUE(ParseState(FormatState(s), back));
    EXPECT_EQ(back.pin, "4321");
    EXPECT_TRUE(back.lock);
    EXPECT_EQ(back.pinLeft, 1);
    EXPECT_EQ(back.contexts.at(3), "apn.three");
    // One bad line of each kind: PIN too short, lock neither 0 nor 1, context above 16, no '=' at
    // all, counter too high. Each must be refused with the target left as it was.
    for (const char* bad : {"pin=12\n", "lock=2\n", "context.17=x\n", "junk\n", "pin_left=9\n"}) {
        PersistentState untouched;
        untouched.pin = "9999";
        EXPECT_FALSE(ParseState(bad, untouched)) << bad;
        EXPECT_EQ(untouched.pin, "9999") << bad;
    }
}

// Switches add up on the same Faults object, and silent collects its values in a list.
TEST(Faults, Switches) {
    Faults f;
    std::string error;
    EXPECT_TRUE(ApplyFault(f, "silent=+CPIN?", error));
    EXPECT_TRUE(ApplyFault(f, "late=200", error));
    EXPECT_TRUE(ApplyFault(f, "split=50", error));
    EXPECT_TRUE(ApplyFault(f, "garbage=1000", error));
    EXPECT_TRUE(ApplyFault(f, "unsolicited=+CREG: 1", error));
    EXPECT_TRUE(ApplyFault(f, "close-after=3", error));
    EXPECT_EQ(f.silent.at(0), "+CPIN?");
    EXPECT_EQ(f.lateMs, 200);
    EXPECT_EQ(f.unsolicited, "+CREG: 1");
    EXPECT_EQ(f.closeAfter, 3);
    // Negative, non-numeric, unknown, empty and too large values are refused.
    for (const char* bad : {"late=-1", "late=x", "nosuch=1", "silent=", "garbage=999999999999"})
        EXPECT_FALSE(ApplyFault(f, bad, error)) << bad;
    // One word resets what the earlier calls set, both lists and numbers.
    EXPECT_TRUE(ApplyFault(f, "clear", error));
    EXPECT_TRUE(f.silent.empty());
    EXPECT_EQ(f.lateMs, 0);
}

// The stall value is cut at its first comma: 3500 is the delay and the rest is the command text.
// Both parts are required and the delay must be above zero.
TEST(Faults, SwitchesOfTheWaysAnswersArrive) {
    Faults f;
    std::string error;
    EXPECT_TRUE(ApplyFault(f, "split-lines=20", error));
    EXPECT_TRUE(ApplyFault(f, "unsolicited-at=inside", error));
    EXPECT_TRUE(ApplyFault(f, "stall=3500,ATE0Q0V1+CMEE=0", error));
    EXPECT_EQ(f.splitLinesMs, 20);
    EXPECT_EQ(f.unsolicitedAt, UnsolicitedAt::Inside);
    EXPECT_EQ(f.stallMs, 3500);
    EXPECT_EQ(f.stallText, "ATE0Q0V1+CMEE=0");  // the text may hold '=' and ','
    for (const char* bad : {"unsolicited-at=middle", "stall=3500", "stall=,AT", "stall=0,AT",
                            "stall=x,AT", "stall=3500,", "split-lines=-5"})
        EXPECT_FALSE(ApplyFault(f, bad, error)) << bad;
}

TEST(Faults, SwitchesOfAnswersOutOfTurnAndOfThePort) {
    Faults f;
    std::string error;
    EXPECT_TRUE(ApplyFault(f, "overtaken=3600,ATE0Q0V1+CMEE=0", error));
    EXPECT_TRUE(ApplyFault(f, "slow=1000,AT+CLCK=\"SC\",1", error));
    EXPECT_TRUE(ApplyFault(f, "owed=0,AT+CPIN?", error));  // at once after the next opening
    EXPECT_TRUE(ApplyFault(f, "refuse=AT+CMEE?", error));
    EXPECT_TRUE(ApplyFault(f, "refuse=AT+CGDCONT?", error));
    EXPECT_TRUE(ApplyFault(f, "vanish=AT+CPIN?", error));
    EXPECT_EQ(f.overtaken.ms, 3600);
    EXPECT_EQ(f.overtaken.text, "ATE0Q0V1+CMEE=0");
    EXPECT_EQ(f.slow.text, "AT+CLCK=\"SC\",1");  // the text may hold ','
    EXPECT_EQ(f.owed.ms, 0);
    EXPECT_EQ(f.refused, (std::vector<std::string>{"AT+CMEE?", "AT+CGDCONT?"}));
    EXPECT_EQ(f.vanish, "AT+CPIN?");
    for (const char* bad : {"overtaken=0,AT", "overtaken=AT", "slow=-1,AT", "owed=5,", "refuse=",
                            "vanish=", "owed=700000,AT"})
        EXPECT_FALSE(ApplyFault(f, bad, error)) << bad;
    EXPECT_TRUE(ApplyFault(f, "clear", error));
    EXPECT_TRUE(f.refused.empty());
    EXPECT_TRUE(f.owed.text.empty());
}

TEST(CardModel, RefusalFollowsTheErrorMode) {
    CardModel card(CardConfig{}, PersistentState{});
    card.PowerUp(Clock::now());
    EXPECT_EQ(card.Refusal(), "\r\nERROR\r\n");
    (void)card.Execute("AT+CMEE=1", Clock::now());
    EXPECT_EQ(card.Refusal(), "\r\n+CME ERROR: 4\r\n");
}

// Delays are absolute, counted from the base of 3 ms: late=100 gives 103, and split-lines=5 gives
// 3, 8 and 13. A split halves the bytes, so the six of the bare OK become three and three. An
// unsolicited line placed inside goes just before the final result.
TEST(Faults, ShapeOfAnAnswer) {
    const std::string info = "\r\nVOLANTE\r\n\r\nOK\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        std::string answer;
        std::vector<Burst> bursts;
    } cases[] = {
        {"as it is", {}, info, {{3, info}}},
        {"late", {"late=100"}, info, {{103, info}}},
        {"split in two", {"split=20"}, OK, {{3, "\r\nO"}, {23, "K\r\n"}}},
        {"each line a burst", {"split-lines=20"}, info,
         {{3, "\r\nVOLANTE\r\n"}, {23, "\r\nOK\r\n"}}},
        {"lines without blank framing", {"split-lines=5"}, "\r\nA\r\nB\r\n" + OK,
         {{3, "\r\nA\r\n"}, {8, "B\r\n"}, {13, OK}}},
        {"unsolicited in front", {"unsolicited=RING"}, info, {{3, "\r\nRING\r\n" + info}}},
        {"unsolicited inside", {"unsolicited=RING", "unsolicited-at=inside"}, info,
         {{3, "\r\nVOLANTE\r\n\r\nRING\r\n" + OK}}},
        {"unsolicited inside a bare OK goes in front",
         {"unsolicited=RING", "unsolicited-at=inside"}, OK, {{3, "\r\nRING\r\n" + OK}}},
        {"unsolicited alone before", {"unsolicited=RING", "unsolicited-at=alone"}, info,
         {{3, "\r\nRING\r\n"}, {3 + kUnsolicitedGapMs, info}}},
        {"unsolicited alone after", {"unsolicited=RING", "unsolicited-at=after"}, info,
         {{3, info}, {3 + kUnsolicitedGapMs, "\r\nRING\r\n"}}},
    };
    for (const auto& c : cases) {
        // Switches accumulate, so each case needs a fresh object.
        Faults f;
        std::string error;
        for (const auto& sw : c.switches) ASSERT_TRUE(ApplyFault(f, sw, error)) << sw;
        const auto got = ShapeAnswer(f, c.answer, "", 3);
        // The loop below indexes both lists by the same number, so a differing size must end the
        // test here.
        ASSERT_EQ(got.size(), c.bursts.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].delayMs, c.bursts[i].delayMs) << c.name << " burst " << i;
            EXPECT_EQ(got[i].bytes, c.bursts[i].bytes) << c.name << " burst " << i;
        }
    }
    Faults noisy;
    const auto got = ShapeAnswer(noisy, OK, "\x01\x02", 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, "\x01\x02" + OK);  // noise in front of everything
}

// No name and an empty name are different settings: the first leaves nothing before the comma, the
// second writes two quotes.
TEST(CardModel, NumberWithItsName) {
    struct Case {
        std::optional<std::string> name;
        std::string answer;
    } cases[] = {
        {std::nullopt, Info("+CNUM: ,\"09012345678\",129")},
        {"", Info("+CNUM: \"\",\"09012345678\",129")},
        {"Taro", Info("+CNUM: \"Taro\",\"09012345678\",129")},
    };
    for (const auto& c : cases) {
        CardConfig config;
        config.number = "09012345678";
        config.numberName = c.name;
        CardModel card(config, PersistentState{});
        card.PowerUp(Clock::now());
        EXPECT_EQ(card.Execute("AT+CNUM", Clock::now()), c.answer) << c.name.value_or("(none)");
    }
}

}  // namespace
