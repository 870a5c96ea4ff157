#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"
#include "cardlink/CardExpect.h"

using namespace cardlink;

namespace {

using namespace std::string_literals;

// One row's parser over raw answers (exact bytes) against the value or error each gives.
template <class Value>
struct AnswerCase {
    const char* name;
    std::string raw;
    CardOutcome<Value> expected;
};

template <class Value, class Arguments>
void ExpectAnswers(const CardCommand<Value, Arguments>& command,
                   std::initializer_list<AnswerCase<Value>> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(ParseAnswer(command, c.raw), c.expected) << command.name << ": " << c.name;
}

using Kind = CardErrorKind;
using Me = MobileEquipmentError;

TEST(ParseAnswer, PlainCommands) {
    ExpectAnswers(commands::InitModem,
                  {
                      {"plain ok", "\r\nOK\r\n", Accepted{}},
                      {"plain error", "\r\nERROR\r\n", Fails(Kind::NotOk)},
                      {"plain cme is just not ok", "\r\n+CME ERROR: 3\r\n", Fails(Kind::NotOk)},
                      {"plain missing final", "\r\n", Fails(Kind::NotOk)},
                  });
}

TEST(ParseAnswer, CommandsThatTakeACode) {
    ExpectAnswers(
        commands::EnterPin,
        {
            {"code ok", "\r\nOK\r\n", Accepted{}},
            {"code incorrect password", "\r\n+CME ERROR: 16\r\n", Cme(Me::IncorrectPassword)},
            {"code puk required", "\r\n+CME ERROR: 12\r\n", Cme(Me::SimPukRequired)},
            {"code unknown", "\r\n+CME ERROR: 100\r\n", Cme(Me::Unknown)},
            {"code number the list does not name", "\r\n+CME ERROR: 263\r\n", Cme(263)},
            {"code plain error", "\r\nERROR\r\n", Fails(Kind::NotOk)},
            {"code malformed cme", "\r\n+CME ERROR:\r\n", Fails(Kind::NotOk)},
            {"code negative cme", "\r\n+CME ERROR: -8190\r\n", Fails(Kind::NotOk)},
        });
}

TEST(ParseAnswer, SignalLevel) {
    ExpectAnswers(commands::SignalLevel,
                  {
                      {"signal 3", "\r\n3\r\n\r\nOK\r\n", 3},
                      {"signal non-digit", "\r\nx\r\n\r\nOK\r\n", 0},
                      {"signal 12 is level 1", "\r\n12\r\n\r\nOK\r\n", 1},
                      {"signal empty line", "\r\n\r\nOK\r\n", 0},
                      {"signal only OK", "\r\nOK\r\n", Fails(Kind::OnlyOk)},
                      {"signal error", "\r\nERROR\r\n", Fails(Kind::NotOk)},
                      {"signal missing final OK", "\r\n3\r\n", Fails(Kind::NotOk)},
                  });
}

TEST(ParseAnswer, TextLine) {
    ExpectAnswers(commands::Identity0,
                  {
                      {"identity", "\r\nVOLANTE\r\n\r\nOK\r\n", "VOLANTE"s},
                      {"identity split, first burst only", "\r\nVOLANTE\r\n", Fails(Kind::NotOk)},
                      {"identity only OK", "\r\nOK\r\n", Fails(Kind::OnlyOk)},
                      {"version two lines", "\r\n1.00\r\nbuild 7\r\n\r\nOK\r\n", "1.00"s},
                  });
}

TEST(ParseAnswer, RetryCount) {
    ExpectAnswers(commands::PinRetryCount,
                  {
                      {"retries 3", "\r\n3\r\n\r\nOK\r\n", 3},
                      {"retries 10 with text", "\r\n10 left\r\n\r\nOK\r\n", 10},
                      {"retries not a number", "\r\nnone\r\n\r\nOK\r\n", 0},
                  });
}

TEST(ParseAnswer, PhoneNumber) {
    ExpectAnswers(
        commands::OwnNumber,
        {
            {"number", "\r\n+CNUM: ,\"09012345678\",129\r\n\r\nOK\r\n",
             PhoneNumber{"09012345678", 129}},
            {"number tight prefix", "\r\n+CNUM:,\"+8190\",145\r\n\r\nOK\r\n",
             PhoneNumber{"+8190", 145}},
            {"number only OK", "\r\nOK\r\n", PhoneNumber{"", 0}},
            {"number empty name in quotes", "\r\n+CNUM: \"\",\"09012345678\",129\r\n\r\nOK\r\n",
             PhoneNumber{"09012345678", 129}},
            {"number empty name in quotes, tight", "\r\n+CNUM:\"\",\"+8190\",145\r\n\r\nOK\r\n",
             PhoneNumber{"+8190", 145}},
            {"number empty name in quotes, no number", "\r\n+CNUM: \"\",,129\r\n\r\nOK\r\n",
             Fails(Kind::BadAnswer)},
            {"number name of one blank", "\r\n+CNUM: \" \",\"0901\",129\r\n\r\nOK\r\n",
             Fails(Kind::BadAnswer)},
            {"number named entry", "\r\n+CNUM: \"Me\",\"0901\",129\r\n\r\nOK\r\n",
             Fails(Kind::BadAnswer)},
            {"number cme", "\r\n+CME ERROR: 11\r\n", Cme(Me::SimPinRequired)},
            {"number no quotes", "\r\n+CNUM: ,0901,129\r\n\r\nOK\r\n", Fails(Kind::BadAnswer)},
            {"number no closing quote", "\r\n+CNUM: ,\"0901\r\n\r\nOK\r\n", Fails(Kind::BadAnswer)},
            {"number no type", "\r\n+CNUM: ,\"0901\"\r\n\r\nOK\r\n", Fails(Kind::BadAnswer)},
            {"number error", "\r\nERROR\r\n", Fails(Kind::BadAnswer)},
        });
}

TEST(ParseAnswer, SimState) {
    ExpectAnswers(commands::PinStatus,
                  {
                      {"pin ready", "\r\n+CPIN: READY\r\n\r\nOK\r\n", SimState::Ready},
                      {"pin required", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", SimState::PinRequired},
                      {"puk required", "\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n", SimState::PukRequired},
                      {"pin ready without final OK", "\r\n+CPIN: READY\r\n", SimState::Ready},
                      {"sim absent", "\r\n+CME ERROR: 10\r\n", SimState::NotInserted},
                      {"sim failure", "\r\n+CME ERROR: 13\r\n", SimState::Failure},
                      {"sim busy", "\r\n+CME ERROR: 14\r\n", SimState::Busy},
                      {"sim wrong", "\r\n+CME ERROR: 15\r\n", SimState::Wrong},
                      {"cme 12 is no puk state", "\r\n+CME ERROR: 12\r\n", Fails(Kind::BadAnswer)},
                      {"cme 11", "\r\n+CME ERROR: 11\r\n", Fails(Kind::BadAnswer)},
                      {"pin state with trailing text", "\r\n+CPIN: READY \r\n\r\nOK\r\n",
                       Fails(Kind::BadAnswer)},
                      {"pin only OK", "\r\nOK\r\n", Fails(Kind::OnlyOk)},
                      {"pin plain error", "\r\nERROR\r\n", Fails(Kind::BadAnswer)},
                  });
}

TEST(ParseAnswer, PinLock) {
    ExpectAnswers(commands::PinLockState,
                  {
                      {"lock on", "\r\n+CLCK: 1\r\n\r\nOK\r\n", PinLock::On},
                      {"lock off", "\r\n+CLCK: 0\r\n\r\nOK\r\n", PinLock::Off},
                      {"lock 2", "\r\n+CLCK: 2\r\n\r\nOK\r\n", Fails(Kind::BadAnswer)},
                      {"lock cme", "\r\n+CME ERROR: 11\r\n", Cme(Me::SimPinRequired)},
                      {"lock negative cme is no lock state", "\r\n+CME ERROR: -4095\r\n",
                       Fails(Kind::BadAnswer)},
                      {"lock no value", "\r\n+CLCK: \r\n\r\nOK\r\n", Fails(Kind::BadAnswer)},
                      {"lock only OK", "\r\nOK\r\n", Fails(Kind::OnlyOk)},
                  });
}

// A pass without the information holds no value at all, whatever the row.
TEST(ParseAnswer, NoValueWhenItFails) {
    for (const auto* raw : {"\r\nOK\r\n", "\r\nERROR\r\n"}) {
        EXPECT_FALSE(ParseAnswer(commands::Identity0, raw).has_value()) << raw;
        EXPECT_FALSE(ParseAnswer(commands::SignalLevel, raw).has_value()) << raw;
        EXPECT_FALSE(ParseAnswer(commands::PinRetryCount, raw).has_value()) << raw;
    }
    EXPECT_EQ(ParseAnswer(commands::SoftwareVersion, "\r\nOK\r\n"), Fails(Kind::OnlyOk));
    EXPECT_EQ(ParseAnswer(commands::SignalLevel, "\r\nERROR\r\n"), Fails(Kind::NotOk));
}

struct ContextCase {
    const char* name;
    std::string raw;
    // Indexed by context id minus one, so id 3 is slot 2. Rows list only the leading slots;
    // aggregate initialisation leaves the rest as empty strings.
    std::array<std::string, kContextSlots> slots;
};

TEST(ParseContextList, Table) {
    // Each kept line puts its third field into the slot of its id. Ids 0, 11 and 16 fall outside
    // the ten slots and are skipped, while 10 fills the last. A repeated id overwrites, but the
    // same APN under two ids, compared without regard to case, stays only in the first slot. The
    // final OK is not needed: the "my apn" row has none and still yields "my".
    const ContextCase cases[] = {
        {"two contexts",
         "\r\n+CGDCONT: 1,\"IP\",\"apn.one\",\"0.0.0.0\",0,0\r\n"
         "+CGDCONT: 3,\"IP\",\"apn.three\",\"0.0.0.0\",0,0\r\n\r\nOK\r\n",
         {"apn.one", "", "apn.three"}},
        {"same APN in other case: later slot emptied",
         "\r\n+CGDCONT: 1,\"IP\",\"Apn.Example\",\"0.0.0.0\",0,0\r\n"
         "+CGDCONT: 3,\"IP\",\"apn.example\",\"0.0.0.0\",0,0\r\n\r\nOK\r\n",
         {"Apn.Example"}},
        {"error answer gives an empty table", "\r\nERROR\r\n", {}},
        {"ids outside 1-10 skipped",
         "\r\n+CGDCONT: 0,\"IP\",\"zero\"\r\n+CGDCONT: 11,\"IP\",\"eleven\"\r\n"
         "+CGDCONT: 16,\"IP\",\"sixteen\"\r\n+CGDCONT: 10,\"IP\",\"ten\"\r\n\r\nOK\r\n",
         {"", "", "", "", "", "", "", "", "", "ten"}},
        {"lines without an APN field skipped",
         "\r\n+CGDCONT: 2,\"IP\"\r\n+CGDCONT: 4\r\n+CGDCONT: 5,\"IP\",\"five\"\r\n\r\nOK\r\n",
         {"", "", "", "", "five"}},
        {"empty APN leaves the slot empty", "\r\n+CGDCONT: 1,\"IP\",\"\",\"0.0.0.0\",0,0\r\n", {}},
        {"a later line replaces an earlier one",
         "\r\n+CGDCONT: 1,\"IP\",\"old\"\r\n+CGDCONT: 1,\"IP\",\"new\"\r\n\r\nOK\r\n",
         {"new"}},
        {"other lines and a bad id ignored",
         "\r\n+CREG: 1\r\n+CGDCONT: x,\"IP\",\"bad\"\r\n+CGDCONT:1,\"IP\",\"noprefix\"\r\n",
         {}},
        {"spaces inside the APN split it", "\r\n+CGDCONT: 1,\"IP\",\"my apn\"\r\n", {"my"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseContextList(c.raw), c.slots) << c.name;
}

// A context read that failed is a failure, never ten empty slots (which would offer to
// overwrite the card); the table needs its final OK.
TEST(ParseAnswer, ContextListFailsWithoutItsFinalOk) {
    const struct {
        const char* name;
        std::string raw;
        CardOutcome<ContextSlots> outcome;
    } cases[] = {
        {"ERROR", "\r\nERROR\r\n", Fails(Kind::NotOk)},
        {"+CME ERROR: 4", "\r\n+CME ERROR: 4\r\n", Cme(4)},
        {"contexts, then ERROR", "\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n\r\nERROR\r\n",
         Fails(Kind::NotOk)},
        {"contexts cut before their OK", "\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n", Fails(Kind::NotOk)},
        {"no context and OK", "\r\nOK\r\n", ContextSlots{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseAnswer(commands::ReadContextList, c.raw), c.outcome) << c.name;
}

}  // namespace
