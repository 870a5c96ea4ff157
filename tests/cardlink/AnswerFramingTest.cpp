// The framing of answers as the card's bytes arrive: each case is the bursts exactly as a modem
// sent them, the command they answer, and the answer the parsers get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardlink/AnswerFraming.h"

using namespace cardlink;

namespace {

// When complete is false, answer is what the framer holds so far, with unsolicited lines already
// taken out.
struct FrameCase {
    const char* name;
    const char* command;
    std::vector<std::string> bursts;
    bool complete;
    std::string answer;
};

// Runs one case twice, in its own bursts and byte by byte. With sync set, the framer waits for the
// answer of the engine's check and drops the ones before it.
void Check(const FrameCase& c, bool sync) {
    AnswerFramer framer(c.command, sync);
    for (const auto& b : c.bursts) framer.Feed(b);
    EXPECT_EQ(framer.Complete(), c.complete) << c.name;
    EXPECT_EQ(framer.Answer(), c.answer) << c.name;
    // The same bytes one at a time give the same answer: where the bursts break does not matter.
    AnswerFramer byByte(c.command, sync);
    // A second framer is needed because the first still holds the state of the bursts it was fed.
    for (const auto& b : c.bursts)
        for (char ch : b) byByte.Feed(std::string_view(&ch, 1));
    EXPECT_EQ(byByte.Complete(), c.complete) << c.name << " (byte by byte)";
    EXPECT_EQ(byByte.Answer(), c.answer) << c.name << " (byte by byte)";
}

// Being a std::string, it lets the rows join literals with +. Where it stands after a comma in a
// row, it arrives as a burst of its own.
const std::string OK = "\r\nOK\r\n";

// An unsolicited line goes together with the line break in front of it: "\r\n+CREG:
// 1\r\n\r\nVOLANTE\r\n" leaves "\r\nVOLANTE\r\n". While such a line is still open, its leading
// break stays, so "\r\nRI" gives "\r\n", whereas finished unsolicited lines alone give nothing.
TEST(AnswerFramer, Table) {
    // A "+CDS: 6" line with a single number takes the next line along as its PDU, unless that line
    // is the final result: "+CDS: 6" followed by OK still completes. With commas in it, the report
    // is one line. The row with a NUL gives the length 7, since the literal would otherwise end at
    // the A.
    const FrameCase cases[] = {
        {"bare OK", "AT", {OK}, true, OK},
        {"information line and OK in two bursts", "ATI0", {"\r\nVOLANTE\r\n", OK}, true,
         "\r\nVOLANTE\r\n" + OK},
        {"burst broken inside a line", "ATI0", {"\r\nVOLA", "NTE\r\n\r\nO", "K\r\n"}, true,
         "\r\nVOLANTE\r\n" + OK},
        {"unsolicited line in front, same burst", "ATI0", {"\r\n+CREG: 1\r\n\r\nVOLANTE\r\n" + OK},
         true, "\r\nVOLANTE\r\n" + OK},
        {"unsolicited line alone, then a bare OK", "AT+CMEE=1", {"\r\n+CGREG: 1\r\n", OK}, true,
         OK},
        {"unsolicited line inside the answer", "ATI0",
         {"\r\nVOLANTE\r\n\r\n+CIEV: 2,1\r\n" + OK}, true, "\r\nVOLANTE\r\n" + OK},
        {"unsolicited line between information lines", "AT+CGDCONT?",
         {"\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n+CREG: 5\r\n+CGDCONT: 2,\"IP\",\"b\"\r\n" + OK}, true,
         "\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n+CGDCONT: 2,\"IP\",\"b\"\r\n" + OK},
        {"one unsolicited line after another", "AT##EANT",
         {"\r\nRING\r\n\r\n+CRING: VOICE\r\n\r\n+CLIP: \"0312345678\",129\r\n\r\n3\r\n" + OK}, true,
         "\r\n3\r\n" + OK},
        {"every unsolicited code of the table", "AT+CPIN?",
         {"\r\n+CREG: 1\r\n", "\r\n+CGREG: 1\r\n", "\r\n+CEREG: 1\r\n", "\r\nRING\r\n",
          "\r\n+CRING: VOICE\r\n", "\r\n+CLIP: \"1\",129\r\n", "\r\n+CMTI: \"SM\",1\r\n",
          "\r\n+CUSD: 0\r\n", "\r\n+CGEV: ME DETACH\r\n", "\r\n+CIEV: 1,0\r\n",
          "\r\nNO CARRIER\r\n", "\r\n+CPIN: READY\r\n" + OK},
         true, "\r\n+CPIN: READY\r\n" + OK},
        {"RING is a whole line", "ATI0", {"\r\nRINGING\r\n" + OK}, true, "\r\nRINGING\r\n" + OK},
        {"a query of the same name is answered by it", "AT+CREG?", {"\r\n+CREG: 0,1\r\n" + OK},
         true, "\r\n+CREG: 0,1\r\n" + OK},
        {"status report in PDU mode takes its PDU along", "ATI1",
         {"\r\n+CDS: 6\r\n0006D60B9113\r\n\r\nZR5KA\r\n" + OK}, true, "\r\nZR5KA\r\n" + OK},
        {"status report in text mode is one line", "ATI1",
         {"\r\n+CDS: 6,12,\"09012345678\",129\r\n\r\nZR5KA\r\n" + OK}, true,
         "\r\nZR5KA\r\n" + OK},
        {"status report without its PDU", "AT+CMEE=1", {"\r\n+CDS: 6\r\n" + OK}, true, OK},
        {"plain error", "AT+FOO", {"\r\nERROR\r\n"}, true, "\r\nERROR\r\n"},
        {"+CME ERROR", "AT+CPIN=\"1111\"", {"\r\n+CME ERROR: 16\r\n"}, true,
         "\r\n+CME ERROR: 16\r\n"},
        {"+CME ERROR without its number", "AT+CPIN?", {"\r\n+CME ERROR:\r\n"}, true,
         "\r\n+CME ERROR:\r\n"},
        {"+CMS ERROR", "AT+CMGS=1", {"\r\n+CMS ERROR: 500\r\n"}, true, "\r\n+CMS ERROR: 500\r\n"},
        {"dial without carrier", "ATD*99***1#", {"\r\nNO CARRIER\r\n"}, true,
         "\r\nNO CARRIER\r\n"},
        {"dial connects", "ATD*99***1#", {"\r\nCONNECT 7200000\r\n"}, true,
         "\r\nCONNECT 7200000\r\n"},
        {"dial busy", "atd0312345678", {"\r\nBUSY\r\n"}, true, "\r\nBUSY\r\n"},
        {"dial without answer", "ATD0312345678", {"\r\nNO ANSWER\r\n"}, true,
         "\r\nNO ANSWER\r\n"},
        {"dial without dial tone", "ATD0312345678", {"\r\nNO DIALTONE\r\n"}, true,
         "\r\nNO DIALTONE\r\n"},
        {"CONNECT is no final result but of a dial", "ATI0", {"\r\nCONNECT\r\n"}, false,
         "\r\nCONNECT\r\n"},
        {"bytes after the final result are not the answer's", "AT", {OK + "\r\nRING\r\n"}, true,
         OK},
        {"final result ended by CR alone", "AT", {"\r\nOK\rX"}, true, "\r\nOK\r"},
        {"late answer of the engine's check is dropped", "AT+CPIN?",
         {"\r\n+CMEE: 1\r\n", OK, "\r\n+CPIN: READY\r\n" + OK}, true,
         "\r\n+CPIN: READY\r\n" + OK},
        {"final result not yet come", "ATI0", {"\r\nVOLANTE\r\n"}, false, "\r\nVOLANTE\r\n"},
        {"a line still open is part of what came", "ATI0", {"\r\nVOLANT"}, false, "\r\nVOLANT"},
        {"an unsolicited line still open is not", "ATI0", {"\r\n+CREG: 1"}, false, "\r\n"},
        {"nor the front of one, cut by the time-out", "ATI0", {"\r\n+CREG: 1\r\n\r\n+CGR"}, false,
         "\r\n"},
        {"nor the front of a whole-line one", "ATI0", {"\r\nRI"}, false, "\r\n"},
        {"the front of a code the command asks for is its answer", "AT+CREG?", {"\r\n+CRE"},
         false, "\r\n+CRE"},
        {"unsolicited lines only", "ATI0", {"\r\n+CREG: 1\r\n", "\r\nRING\r\n"}, false, ""},
        {"NUL bytes are bytes", "ATI0", {std::string("\r\nA\0B\r\n", 7) + OK}, true,
         std::string("\r\nA\0B\r\n", 7) + OK},
        {"echo in front stays (echo is off in use)", "ATI0",
         {"ATI0\r\r\nVOLANTE\r\n" + OK}, true, "ATI0\r\r\nVOLANTE\r\n" + OK},
        {"lower-case ok is no final result", "AT", {"\r\nok\r\n"}, false, "\r\nok\r\n"},
    };
    // Outside check mode a bare OK completes the answer.
    for (const auto& c : cases) Check(c, false);
}

// The engine's check after a time-out: every answer before the check's own is dropped, also one
// whose first bytes were lost when the port was opened again.
TEST(AnswerFramer, CheckModeTable) {
    // The check counts as answered only by a +CMEE line followed by its OK.
    const std::string check = "\r\n+CMEE: 1\r\n" + OK;
    // In the second row three answers end one after another, with OK, OK and +CME ERROR; none has
    // a +CMEE line, so each is dropped and the framer goes on waiting. A bare OK therefore leaves
    // it incomplete and empty. An echo directly in front of the check's answer is kept.
    const FrameCase cases[] = {
        {"the check's answer", "AT+CMEE?", {check}, true, check},
        {"late answers in front are dropped", "AT+CMEE?",
         {"\r\nVOLANTE\r\n" + OK, OK, "\r\n+CME ERROR: 16\r\n", check}, true, check},
        {"an answer without its beginning is dropped", "AT+CMEE?", {"NTE\r\n" + OK, check}, true,
         check},
        {"a bare OK is not the check's", "AT+CMEE?", {OK}, false, ""},
        {"unsolicited lines inside the check's answer", "AT+CMEE?",
         {"\r\n+CREG: 1\r\n\r\n+CMEE: 1\r\n\r\nRING\r\n" + OK}, true, check},
        {"echo of the check", "AT+CMEE?", {"AT+CMEE?\r" + check}, true, "AT+CMEE?\r" + check},
    };
    for (const auto& c : cases) Check(c, true);
}

// The lines a command of the set claims by its prefixes, or as bare text: any other "+NAME:" line
// is unsolicited wherever it falls, whether a table lists it or not.
TEST(AnswerFramer, LinesClaimedByTheirPrefixes) {
    constexpr std::string_view pin[] = {"+CPIN: "};
    constexpr std::string_view contexts[] = {"+CGDCONT: "};
    const AnswerLines prefixedPin{InfoLines::Prefixed, pin};
    const AnswerLines prefixedContexts{InfoLines::Prefixed, contexts};
    const AnswerLines finalOnly{InfoLines::Prefixed, {}};
    const AnswerLines bare{InfoLines::BareText, {}};
    const struct {
        const char* name;
        const char* command;
        AnswerLines lines;
        std::vector<std::string> bursts;
        bool complete;
        std::string answer;
    } cases[] = {
        {"a code no table lists, in front of the own line", "AT+CPIN?", prefixedPin,
         {"\r\n+CTZV: 36\r\n\r\n+CPIN: READY\r\n" + OK}, true, "\r\n+CPIN: READY\r\n" + OK},
        {"a vendor's code, alone while the command waits", "AT+CPIN?", prefixedPin,
         {"\r\n^RSSI: 3\r\n", "\r\n+CPIN: SIM PIN\r\n" + OK}, true,
         "\r\n+CPIN: SIM PIN\r\n" + OK},
        {"another command's answer is no PIN command's", "AT+CPIN=\"1111\"", finalOnly,
         {"\r\n+CLCK: 1\r\n" + OK}, true, OK},
        {"the own prefix without regard to case", "AT+CPIN?", prefixedPin,
         {"\r\n+cpin: READY\r\n" + OK}, true, "\r\n+cpin: READY\r\n" + OK},
        {"a code between the context lines", "AT+CGDCONT?", prefixedContexts,
         {"\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n+CTZV: 36\r\n+CGDCONT: 2,\"IP\",\"b\"\r\n" + OK},
         true, "\r\n+CGDCONT: 1,\"IP\",\"a\"\r\n+CGDCONT: 2,\"IP\",\"b\"\r\n" + OK},
        {"+CME ERROR stays the final result", "AT+CPIN=\"1111\"", finalOnly,
         {"\r\n+CME ERROR: 16\r\n"}, true, "\r\n+CME ERROR: 16\r\n"},
        {"a table's code the command asks for is its own", "AT+CREG?", finalOnly,
         {"\r\n+CREG: 0,1\r\n" + OK}, true, "\r\n+CREG: 0,1\r\n" + OK},
        {"bare text after a code no table lists", "AT+GMR", bare,
         {"\r\n+CTZV: 36\r\n\r\n1.00.000\r\n" + OK}, true, "\r\n1.00.000\r\n" + OK},
        {"bare text that only looks like a code", "AT+GMR", bare, {"\r\n+V2: build 7\r\n" + OK},
         true, "\r\n+V2: build 7\r\n" + OK},
        {"bare text: a table's code is never the answer", "ATI0", bare,
         {"\r\n+CREG: 1\r\n" + OK}, true, OK},
        {"not a name: a plus and a space", "ATI0", bare, {"\r\n+ 1: x\r\n\r\nV\r\n" + OK},
         true, "\r\n+ 1: x\r\n\r\nV\r\n" + OK},
        {"an open line that will be a foreign code is not taken", "AT+CPIN?", prefixedPin,
         {"\r\n+CTZ"}, false, "\r\n"},
        {"an open line that may be the own prefix is", "AT+CPIN?", prefixedPin, {"\r\n+CPI"},
         false, "\r\n+CPI"},
        {"endless codes no table lists give nothing", "AT+CPIN?", prefixedPin,
         {"\r\n+XA: 1\r\n", "\r\n+XB: 2\r\n", "\r\n+XC: 3\r\n"}, false, ""},
    };
    for (const auto& c : cases) {
        AnswerFramer framer(c.command, c.lines);
        for (const auto& b : c.bursts) framer.Feed(b);
        EXPECT_EQ(framer.Complete(), c.complete) << c.name;
        EXPECT_EQ(framer.Answer(), c.answer) << c.name;
        AnswerFramer byByte(c.command, c.lines);
        for (const auto& b : c.bursts)
            for (char ch : b) byByte.Feed(std::string_view(&ch, 1));
        EXPECT_EQ(byByte.Complete(), c.complete) << c.name << " (byte by byte)";
        EXPECT_EQ(byByte.Answer(), c.answer) << c.name << " (byte by byte)";
    }
}

TEST(AnswerFramer, NamedLines) {
    for (const char* line : {"+CPIN: READY", "+CTZV: 36", "^RSSI:3", "*EMRDY: 1", "#X1:"})
        EXPECT_TRUE(IsNamedLine(line)) << line;
    for (const char* line : {"VOLANTE", "+ CPIN: x", "+:", "+CPIN", "OK", "", "1.00.000", "+A B:"})
        EXPECT_FALSE(IsNamedLine(line)) << line;
}

// The cap limits what is kept, not what is read: a million bytes go in, at most 100 stay, and the
// framer must still follow the lines to see the end.
TEST(AnswerFramer, AnswerBeyondTheCapIsCutAndStillEndsAtItsFinalResult) {
    AnswerFramer framer("ATI0", false, 100);
    framer.Feed("\r\n" + std::string(1000000, 'x'));
    EXPECT_FALSE(framer.Complete());
    EXPECT_LE(framer.Answer().size(), 100u);
    // The first line break closes the long line of x, so that OK stands on a line of its own and
    // is recognised although the kept answer is already cut.
    framer.Feed("\r\n" + OK);
    EXPECT_TRUE(framer.Complete());
    EXPECT_TRUE(framer.Overflowed());
    // The final result must not push the kept answer over the cap either.
    EXPECT_LE(framer.Answer().size(), 100u);
}

// The tables themselves: each unsolicited code is one while an unrelated command waits, and not
// for a command that asks for it; each final result ends the answer of the commands it ends.
TEST(AnswerFramer, UnsolicitedCodesAreDataAndEachOneIsRecognised) {
    // With an empty table the loop would check nothing and the test would pass.
    ASSERT_FALSE(UnsolicitedCodes().empty());
    for (const auto& row : UnsolicitedCodes()) {
        // A row that is no whole line matches by its beginning, so a value is added behind it; a
        // whole-line row must match exactly as it stands.
        const std::string line = std::string(row.text) + (row.wholeLine ? "" : " 1");
        EXPECT_TRUE(IsUnsolicited(line, "ATI0")) << line;
        EXPECT_FALSE(IsFinalResult(line, "ATI0")) << line;
        if (!row.solicitedBy.empty()) {
            // The query is built from the row: a solicitedBy of +CREG gives AT+CREG?, and for that
            // command the line is data to keep.
            EXPECT_FALSE(IsUnsolicited(line, "AT" + std::string(row.solicitedBy) + "?")) << line;
        }
        if (row.dialIsAnswer) {
            // NO CARRIER is such a line: it is dropped while AT+CPIN? waits but ends the answer of
            // a dial.
            EXPECT_FALSE(IsUnsolicited(line, "ATD*99***1#")) << line;
        }
        if (row.wholeLine) {
            // One more character makes it another line, as RINGING is not RING.
            EXPECT_FALSE(IsUnsolicited(line + "X", "ATI0")) << line;
        }
    }
    // Information lines, a final result, a bare number and an empty line must all stay in the
    // answer.
    for (const char* line : {"VOLANTE", "+CPIN: READY", "+CNUM: ,\"1\",129", "OK", "3", ""})
        EXPECT_FALSE(IsUnsolicited(line, "ATI0")) << line;
}

TEST(AnswerFramer, FinalResultCodesAreDataAndEachOneIsRecognised) {
    ASSERT_FALSE(FinalResultCodes().empty());
    for (const auto& row : FinalResultCodes()) {
        // Codes that carry a number get one here, as in +CME ERROR: 16.
        const std::string line = std::string(row.text) + (row.wholeLine ? "" : " 16");
        EXPECT_TRUE(IsFinalResult(line, "ATD*99***1#")) << line;
        // A dial ends at every code of the table, another command only at those not marked
        // dialOnly; that is why CONNECT leaves ATI0 waiting.
        EXPECT_EQ(IsFinalResult(line, "ATI0"), !row.dialOnly) << line;
        if (row.wholeLine) {
            EXPECT_FALSE(IsFinalResult(line + "X", "ATI0")) << line;
        }
    }
    // The dial prefix is recognised in either case, and a D further on in a command, as in
    // AT+CGDCONT?, does not make it a dial.
    EXPECT_TRUE(IsDial("atd*99#"));
    EXPECT_FALSE(IsDial("AT+CGDCONT?"));
}

}  // namespace
