#pragma once
// Framing of the card's answers: bytes in as they arrive, unsolicited result codes taken out,
// complete at the final result code. Pure: the engine feeds it what the serial channel delivers.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace cardlink {

// What follows an unsolicited line and belongs to it.
enum class UnsolicitedTail {
    None,
    PduIfLengthOnly,  // "+CDS: <length>" in PDU mode: the next line, in hexadecimal, is the PDU
};

struct UnsolicitedCode {
    std::string_view text;         // the line, or its beginning
    bool wholeLine;                // the line must equal text (else it begins with it)
    std::string_view solicitedBy;  // a command naming this asks for the line: it is the answer
    bool dialIsAnswer;             // a dial's answer (NO CARRIER is the final result of ATD)
    UnsolicitedTail tail;
};

struct FinalResultCode {
    std::string_view text;
    bool wholeLine;  // else the line begins with it ("+CME ERROR: 16", "CONNECT 7200000")
    bool dialOnly;   // final only for a dial
};

std::span<const UnsolicitedCode> UnsolicitedCodes();
std::span<const FinalResultCode> FinalResultCodes();

// Which lines of an answer are the command's own, as its row of the command set declares them.
// A modem sends codes no table lists ("+CTZV: 36", "^RSSI: 3"), so a line in the form "+NAME: ..."
// that is not the command's own is unsolicited wherever it falls.
enum class InfoLines {
    Any,       // a command the set does not describe: every line outside the unsolicited table
    Prefixed,  // information lines begin with one of the prefixes (none: a final result only)
    BareText,  // text without a prefix (ATI, AT+GMR, the vendor's commands); a "+NAME:" line is
               // still the answer when nothing else came and the table does not list it
};

struct AnswerLines {
    InfoLines kind = InfoLines::Any;
    std::span<const std::string_view> prefixes;  // Prefixed: "+CPIN: ", "+CGDCONT: " ...
};

// "+NAME: ..." (also with ^, *, #, $ or % in front, as vendors write theirs): a letter or digit
// or more, then the colon.
bool IsNamedLine(std::string_view line);
// The line is the command's own: its name is one of the prefixes' names, or the unsolicited
// table lists it as one the command asks for ("+CREG:" to AT+CREG?).
bool IsOwnLine(std::string_view line, std::string_view command, const AnswerLines& lines);

// True when the command line dials (ATD...).
bool IsDial(std::string_view command);
// The line (without line breaks) is an unsolicited result code while `command` waits.
bool IsUnsolicited(std::string_view line, std::string_view command);
// A line still arriving ("+CGR") that may yet become an unsolicited result code.
bool MayBecomeUnsolicited(std::string_view openLine, std::string_view command);
// The line ends the answer to `command`.
bool IsFinalResult(std::string_view line, std::string_view command);

// The engine's check that the card has answered everything sent before: a query whose
// information line no command of the card's set asks for, so its answer is known wherever it
// arrives.
inline constexpr std::string_view kSyncCommand = "AT+CMEE?";
inline constexpr std::string_view kSyncLine = "+CMEE:";

class AnswerFramer {
public:
    // For the answer to `command`. In sync mode only an answer holding kSyncLine completes it;
    // every answer before it is dropped. Otherwise an answer holding kSyncLine (a check's answer
    // that came late) is dropped wherever it falls. The answer is kept up to `cap` bytes; what
    // comes beyond is read for its final result and dropped.
    explicit AnswerFramer(std::string_view command, bool sync = false,
                          std::size_t cap = 64 * 1024);
    // For the answer to a command of the set, its lines as its row declares them.
    AnswerFramer(std::string_view command, AnswerLines lines, bool sync = false,
                 std::size_t cap = 64 * 1024);

    void Feed(std::string_view bytes);
    // The final result line and its line break have arrived; later bytes are ignored.
    bool Complete() const { return complete_; }
    // The answer as the parsers read it: the bytes received without the unsolicited lines and
    // their framing. Before completion it holds what has come, the open line included.
    std::string Answer() const;
    // Something other than line breaks has come (for an answer taken at its time-out).
    bool HasContent() const;
    bool Overflowed() const { return overflowed_; }

private:
    void Byte(char c);
    void EndLine();
    void DropOpening();
    void Append(std::string_view bytes);
    std::string FramedAnswer() const;
    // An open line that may yet become a "+NAME:" line not the command's own.
    bool MayBecomeForeign(std::string_view openLine) const;

    std::string command_;
    AnswerLines lines_;
    // BareText: the same bytes framed with every "+NAME:" line kept, for an answer that has
    // nothing else.
    std::unique_ptr<AnswerFramer> everyLine_;
    bool sync_;
    std::size_t cap_;
    std::string out_;
    std::string line_;
    bool inLine_ = false;
    int dropBreak_ = 0;         // line-break bytes of a dropped line still to drop (CR, LF)
    bool dropNextLine_ = false;  // a PDU that belongs to the unsolicited line before
    bool inSyncAnswer_ = false;  // dropping a late sync answer up to its final result
    bool blockHasSync_ = false;  // sync mode: the answer now arriving holds kSyncLine
    bool finalSeen_ = false;
    bool complete_ = false;
    bool overflowed_ = false;
};

}  // namespace cardlink
