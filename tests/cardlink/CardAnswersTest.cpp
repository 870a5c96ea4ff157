/*
 * Runs raw card answers through InterpretAnswer and ParseContextList and checks what callers get.
 * The AnswerKind picks the reading rules, so the same bytes can mean different things: +CME ERROR:
 * 12 is 0x400C for a code command but kCardBadAnswer for PIN status. InterpretAnswer returns the
 * code and an only-OK flag, and writes text, value or slots into a CardAnswer supplied by the
 * caller. Context lists follow their own path, where an error shows as an empty table instead of a
 * code.
 */
#include <gtest/gtest.h>

#include "cardlink/CardAnswers.h"
#include "cardlink/CardResult.h"

using namespace cardlink;

namespace {

struct AnswerCase {
    const char* name;
    AnswerKind kind;
    std::string raw;
    // Zero, a state such as kSimReady, or an error. For code, phone number and lock commands a CME
    // number becomes 0x4000 plus that number, 11 giving 0x400B. PIN status instead maps 10, 13, 14
    // and 15 to SIM states and treats 11 and 12 as kCardBadAnswer.
    int code;
    // Set for a bare OK where an information line was due. It stays false for plain and code
    // commands, which expect nothing more, and for a phone number, where a bare OK reads as an
    // empty number of type 0.
    bool onlyOk;
    std::string text;  // the text output, when the case checks it
    int value;         // the integer output, when the case checks it
};

// Marks an integer the case does not check. The loop also loads it into the answer beforehand, so
// an output left unwritten fails a case that expects a real value such as 0.
constexpr int kAny = -999;

TEST(InterpretAnswer, Table) {
    // A signal level is the first character alone, so 12 gives 1, while a retry count takes the
    // leading digits, so "10 left" gives 10; both fall back to 0 on text. For a phone number the
    // name must be absent or an empty pair of quotes, and the number must be quoted and followed
    // by a type. PIN status accepts READY even without a final OK, but not with a blank trailing
    // it.
    const AnswerCase cases[] = {
        // plain commands
        {"plain ok", AnswerKind::Plain, "\r\nOK\r\n", 0, false, "", kAny},
        {"plain error", AnswerKind::Plain, "\r\nERROR\r\n", kCardNotOk, false, "", kAny},
        {"plain cme is just not ok", AnswerKind::Plain, "\r\n+CME ERROR: 3\r\n", kCardNotOk, false,
         "", kAny},
        {"plain missing final", AnswerKind::Plain, "\r\n", kCardNotOk, false, "", kAny},
        // commands that take a code
        {"code ok", AnswerKind::Code, "\r\nOK\r\n", 0, false, "", kAny},
        {"code incorrect password", AnswerKind::Code, "\r\n+CME ERROR: 16\r\n", 0x4010, false, "",
         kAny},
        {"code puk required", AnswerKind::Code, "\r\n+CME ERROR: 12\r\n", 0x400C, false, "", kAny},
        {"code plain error", AnswerKind::Code, "\r\nERROR\r\n", kCardNotOk, false, "", kAny},
        {"code malformed cme", AnswerKind::Code, "\r\n+CME ERROR:\r\n", kCardNotOk, false, "",
         kAny},
        {"code negative cme", AnswerKind::Code, "\r\n+CME ERROR: -8190\r\n", kCardNotOk, false, "",
         kAny},
        // signal level
        {"signal 3", AnswerKind::SignalLevel, "\r\n3\r\n\r\nOK\r\n", 0, false, "", 3},
        {"signal non-digit", AnswerKind::SignalLevel, "\r\nx\r\n\r\nOK\r\n", 0, false, "", 0},
        {"signal 12 is level 1", AnswerKind::SignalLevel, "\r\n12\r\n\r\nOK\r\n", 0, false, "", 1},
        {"signal empty line", AnswerKind::SignalLevel, "\r\n\r\nOK\r\n", 0, false, "", 0},
        {"signal only OK", AnswerKind::SignalLevel, "\r\nOK\r\n", kCardNoInfo, true, "", kAny},
        {"signal error", AnswerKind::SignalLevel, "\r\nERROR\r\n", kCardNotOk, false, "", kAny},
        {"signal missing final OK", AnswerKind::SignalLevel, "\r\n3\r\n", kCardNotOk, false, "",
         kAny},
        // text
        {"identity", AnswerKind::Text, "\r\nVOLANTE\r\n\r\nOK\r\n", 0, false, "VOLANTE", kAny},
        {"identity split, first burst only", AnswerKind::Text, "\r\nVOLANTE\r\n", kCardNotOk, false,
         "", kAny},
        {"identity only OK", AnswerKind::Text, "\r\nOK\r\n", kCardNoInfo, true, "", kAny},
        {"version two lines", AnswerKind::Text, "\r\n1.00\r\nbuild 7\r\n\r\nOK\r\n", 0, false,
         "1.00", kAny},
        // retry count
        {"retries 3", AnswerKind::RetryCount, "\r\n3\r\n\r\nOK\r\n", 0, false, "", 3},
        {"retries 10 with text", AnswerKind::RetryCount, "\r\n10 left\r\n\r\nOK\r\n", 0, false, "",
         10},
        {"retries not a number", AnswerKind::RetryCount, "\r\nnone\r\n\r\nOK\r\n", 0, false, "", 0},
        // phone number
        {"number", AnswerKind::PhoneNumber, "\r\n+CNUM: ,\"09012345678\",129\r\n\r\nOK\r\n", 0,
         false, "09012345678", 129},
        {"number tight prefix", AnswerKind::PhoneNumber, "\r\n+CNUM:,\"+8190\",145\r\n\r\nOK\r\n",
         0, false, "+8190", 145},
        {"number only OK", AnswerKind::PhoneNumber, "\r\nOK\r\n", 0, false, "", 0},
        {"number empty name in quotes", AnswerKind::PhoneNumber,
         "\r\n+CNUM: \"\",\"09012345678\",129\r\n\r\nOK\r\n", 0, false, "09012345678", 129},
        {"number empty name in quotes, tight", AnswerKind::PhoneNumber,
         "\r\n+CNUM:\"\",\"+8190\",145\r\n\r\nOK\r\n", 0, false, "+8190", 145},
        {"number empty name in quotes, no number", AnswerKind::PhoneNumber,
         "\r\n+CNUM: \"\",,129\r\n\r\nOK\r\n", kCardBadAnswer, false, "", kAny},
        {"number name of one blank", AnswerKind::PhoneNumber,
         "\r\n+CNUM: \" \",\"0901\",129\r\n\r\nOK\r\n", kCardBadAnswer, false, "", kAny},
        {"number named entry", AnswerKind::PhoneNumber,
         "\r\n+CNUM: \"Me\",\"0901\",129\r\n\r\nOK\r\n", kCardBadAnswer, false, "", kAny},
        {"number cme", AnswerKind::PhoneNumber, "\r\n+CME ERROR: 11\r\n", 0x400B, false, "", kAny},
        {"number no quotes", AnswerKind::PhoneNumber, "\r\n+CNUM: ,0901,129\r\n\r\nOK\r\n",
         kCardBadAnswer, false, "", kAny},
        {"number no closing quote", AnswerKind::PhoneNumber, "\r\n+CNUM: ,\"0901\r\n\r\nOK\r\n",
         kCardBadAnswer, false, "", kAny},
        {"number no type", AnswerKind::PhoneNumber, "\r\n+CNUM: ,\"0901\"\r\n\r\nOK\r\n",
         kCardBadAnswer, false, "", kAny},
        {"number error", AnswerKind::PhoneNumber, "\r\nERROR\r\n", kCardBadAnswer, false, "", kAny},
        // PIN status
        {"pin ready", AnswerKind::PinStatus, "\r\n+CPIN: READY\r\n\r\nOK\r\n", kSimReady, false, "",
         kAny},
        {"pin required", AnswerKind::PinStatus, "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", kSimPinRequired,
         false, "", kAny},
        {"puk required", AnswerKind::PinStatus, "\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n", kSimPukRequired,
         false, "", kAny},
        {"pin ready without final OK", AnswerKind::PinStatus, "\r\n+CPIN: READY\r\n", kSimReady,
         false, "", kAny},
        {"sim absent", AnswerKind::PinStatus, "\r\n+CME ERROR: 10\r\n", kSimNotInserted, false, "",
         kAny},
        {"sim failure", AnswerKind::PinStatus, "\r\n+CME ERROR: 13\r\n", kSimFailure, false, "",
         kAny},
        {"sim busy", AnswerKind::PinStatus, "\r\n+CME ERROR: 14\r\n", kSimBusy, false, "", kAny},
        {"sim wrong", AnswerKind::PinStatus, "\r\n+CME ERROR: 15\r\n", kSimWrong, false, "", kAny},
        {"cme 12 is no puk state", AnswerKind::PinStatus, "\r\n+CME ERROR: 12\r\n", kCardBadAnswer,
         false, "", kAny},
        {"cme 11", AnswerKind::PinStatus, "\r\n+CME ERROR: 11\r\n", kCardBadAnswer, false, "",
         kAny},
        {"pin state with trailing text", AnswerKind::PinStatus, "\r\n+CPIN: READY \r\n\r\nOK\r\n",
         kCardBadAnswer, false, "", kAny},
        {"pin only OK", AnswerKind::PinStatus, "\r\nOK\r\n", kCardBadAnswer, true, "", kAny},
        {"pin plain error", AnswerKind::PinStatus, "\r\nERROR\r\n", kCardBadAnswer, false, "",
         kAny},
        // lock state
        {"lock on", AnswerKind::LockState, "\r\n+CLCK: 1\r\n\r\nOK\r\n", kPinLockOn, false, "",
         kAny},
        {"lock off", AnswerKind::LockState, "\r\n+CLCK: 0\r\n\r\nOK\r\n", kPinLockOff, false, "",
         kAny},
        {"lock 2", AnswerKind::LockState, "\r\n+CLCK: 2\r\n\r\nOK\r\n", kCardBadAnswer, false, "",
         kAny},
        {"lock cme", AnswerKind::LockState, "\r\n+CME ERROR: 11\r\n", 0x400B, false, "", kAny},
        {"lock negative cme is no lock state", AnswerKind::LockState, "\r\n+CME ERROR: -4095\r\n",
         kCardBadAnswer, false, "", kAny},
        {"lock no value", AnswerKind::LockState, "\r\n+CLCK: \r\n\r\nOK\r\n", kCardBadAnswer, false,
         "", kAny},
        {"lock only OK", AnswerKind::LockState, "\r\nOK\r\n", kCardBadAnswer, true, "", kAny},
    };
    for (const auto& c : cases) {
        // A fresh answer for each case keeps one row's output from satisfying the next.
        CardAnswer answer;
        answer.value = kAny;
        const PassOutcome outcome = InterpretAnswer(c.kind, c.raw, answer);
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.onlyOk, c.onlyOk) << c.name;
        // An empty expectation switches the text check off, as kAny does for the value; rows that
        // list an empty text make no claim about it.
        if (!c.text.empty()) {
            EXPECT_EQ(answer.text, c.text) << c.name;
        }
        if (c.value != kAny) {
            EXPECT_EQ(answer.value, c.value) << c.name;
        }
    }
}

TEST(InterpretAnswer, LeavesOutputsAloneWhenItFails) {
    CardAnswer answer;
    answer.text = "before";
    answer.value = 7;
    // One answer passes through all six calls without a reset, so a stray write shows in the two
    // checks after the loop. A bare OK and an ERROR give different failure codes, and neither may
    // touch the outputs.
    for (AnswerKind kind : {AnswerKind::Text, AnswerKind::SignalLevel, AnswerKind::RetryCount}) {
        EXPECT_EQ(InterpretAnswer(kind, "\r\nOK\r\n", answer).code, kCardNoInfo);
        EXPECT_EQ(InterpretAnswer(kind, "\r\nERROR\r\n", answer).code, kCardNotOk);
    }
    EXPECT_EQ(answer.text, "before");
    EXPECT_EQ(answer.value, 7);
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

TEST(InterpretAnswer, ContextListIsNotParsedForTheFinalResult) {
    CardAnswer answer;
    // Index 4 belongs to context id 5, which the answer does not mention. Its old text must still
    // go, since the table is replaced rather than merged.
    answer.slots[4] = "stale";
    const auto outcome = InterpretAnswer(AnswerKind::ContextList, "\r\nERROR\r\n", answer);
    // Even ERROR gives code 0 here, so the code does not tell a refused list from one without
    // contexts.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(answer.slots[4], "");
}

TEST(CmeErrorCode, IsTheBasePlusTheNumber) {
    EXPECT_EQ(CmeErrorCode(16), 0x4010);
    // 0xBFFF is 49151, the largest number ReadCmeError accepts in its table, and the sum just
    // fills sixteen bits.
    EXPECT_EQ(CmeErrorCode(0xBFFF), 0xFFFF);
}

}  // namespace
