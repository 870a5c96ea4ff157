#pragma once
// Framing of the card's answers: bytes in as they arrive, unsolicited result codes taken out,
// complete at the final result code. Pure: the engine feeds it what the serial channel delivers.
#include <cstddef>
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

    std::string command_;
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
