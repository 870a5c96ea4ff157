#include "cardlink/AnswerFraming.h"

#include <utility>

#include "platform/base/AsciiCase.h"

namespace cardlink {

namespace {

// 27.007's unsolicited result codes (and 27.005's for messages). A modem sends them whenever
// its state changes, also in the middle of an answer: right after "\r\n" of an information line,
// or alone while a command is still being worked on. The card has none of its own.
constexpr UnsolicitedCode kUnsolicited[] = {
    {"+CREG:", false, "+CREG", false, UnsolicitedTail::None},
    {"+CGREG:", false, "+CGREG", false, UnsolicitedTail::None},
    {"+CEREG:", false, "+CEREG", false, UnsolicitedTail::None},
    {"RING", true, "", false, UnsolicitedTail::None},
    {"+CRING:", false, "", false, UnsolicitedTail::None},
    {"+CLIP:", false, "+CLIP", false, UnsolicitedTail::None},
    {"+CMTI:", false, "", false, UnsolicitedTail::None},
    {"+CDS:", false, "", false, UnsolicitedTail::PduIfLengthOnly},
    {"+CUSD:", false, "+CUSD", false, UnsolicitedTail::None},
    {"+CGEV:", false, "", false, UnsolicitedTail::None},
    {"+CIEV:", false, "", false, UnsolicitedTail::None},
    // A call that ended; the answer of a dial that found no carrier.
    {"NO CARRIER", true, "", true, UnsolicitedTail::None},
};

constexpr FinalResultCode kFinal[] = {
    {"OK", true, false},
    {"ERROR", true, false},
    {"+CME ERROR:", false, false},
    {"+CMS ERROR:", false, false},
    {"NO CARRIER", true, true},
    {"BUSY", true, false},
    {"NO ANSWER", true, false},
    {"NO DIALTONE", true, false},
    {"CONNECT", false, true},  // "CONNECT", "CONNECT 7200000"
};

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

bool Matches(std::string_view line, std::string_view text, bool wholeLine) {
    return wholeLine ? line == text : line.substr(0, text.size()) == text;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (platform::BeginsWithNoCase(text.substr(i), part)) return true;
    return false;
}

const UnsolicitedCode* FindUnsolicited(std::string_view line, std::string_view command) {
    for (const auto& row : kUnsolicited) {
        if (!Matches(line, row.text, row.wholeLine)) continue;
        if (!row.solicitedBy.empty() && ContainsNoCase(command, row.solicitedBy)) return nullptr;
        if (row.dialIsAnswer && IsDial(command)) return nullptr;
        return &row;
    }
    return nullptr;
}

// "+CDS: 25": PDU mode, the PDU follows on the next line. Text mode has several fields.
bool LengthOnly(std::string_view line, std::string_view prefix) {
    const std::string_view rest = line.substr(prefix.size());
    bool digit = false;
    for (char c : rest) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ')
            return false;
    }
    return digit;
}

// A PDU is written in hexadecimal digits; anything else is a line of its own.
bool IsPdu(std::string_view line) {
    if (line.empty()) return false;
    for (char c : line)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

std::span<const UnsolicitedCode> UnsolicitedCodes() {
    return kUnsolicited;
}

std::span<const FinalResultCode> FinalResultCodes() {
    return kFinal;
}

bool IsDial(std::string_view command) {
    return platform::BeginsWithNoCase(command, "ATD");
}

bool IsUnsolicited(std::string_view line, std::string_view command) {
    return FindUnsolicited(line, command) != nullptr;
}

bool MayBecomeUnsolicited(std::string_view openLine, std::string_view command) {
    if (IsUnsolicited(openLine, command)) return true;
    for (const auto& row : kUnsolicited)
        if (row.text.starts_with(openLine) && FindUnsolicited(row.text, command) == &row)
            return true;
    return false;
}

bool IsFinalResult(std::string_view line, std::string_view command) {
    for (const auto& row : kFinal)
        if (Matches(line, row.text, row.wholeLine) && (!row.dialOnly || IsDial(command)))
            return true;
    return false;
}

AnswerFramer::AnswerFramer(std::string_view command, bool sync, std::size_t cap)
    : command_(command), sync_(sync), cap_(cap) {}

void AnswerFramer::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (complete_) return;
        Byte(c);
    }
}

void AnswerFramer::Byte(char c) {
    if (!IsBreak(c)) {
        dropBreak_ = 0;
        if (finalSeen_) {
            complete_ = true;  // the final line ended with a CR alone
            return;
        }
        // A line beyond the cap is cut, but its end is still found (a final result may follow).
        if (line_.size() < cap_)
            line_ += c;
        else
            overflowed_ = true;
        inLine_ = true;
        return;
    }
    if (inLine_) {
        inLine_ = false;
        EndLine();
    }
    // A dropped line takes its own CR LF with it.
    if (dropBreak_ == 2 && c == '\r') {
        dropBreak_ = 1;
        return;
    }
    if (dropBreak_ > 0 && c == '\n') {
        dropBreak_ = 0;
        return;
    }
    dropBreak_ = 0;
    if (inSyncAnswer_) return;
    Append(std::string_view(&c, 1));
    if (finalSeen_ && c == '\n') complete_ = true;
}

void AnswerFramer::EndLine() {
    const std::string line = std::move(line_);
    line_.clear();
    if (std::exchange(dropNextLine_, false) && IsPdu(line)) {
        dropBreak_ = 2;
        return;
    }
    if (inSyncAnswer_) {
        if (IsFinalResult(line, command_)) {
            inSyncAnswer_ = false;
            dropBreak_ = 2;
        }
        return;
    }
    if (const UnsolicitedCode* row = FindUnsolicited(line, command_)) {
        DropOpening();
        dropBreak_ = 2;
        dropNextLine_ =
            row->tail == UnsolicitedTail::PduIfLengthOnly && LengthOnly(line, row->text);
        return;
    }
    const bool syncLine = line.compare(0, kSyncLine.size(), kSyncLine) == 0;
    if (syncLine && !sync_) {
        // The answer of a check that came after its time-out: drop it to its final result.
        DropOpening();
        inSyncAnswer_ = true;
        return;
    }
    if (syncLine) blockHasSync_ = true;
    if (IsFinalResult(line, command_)) {
        if (sync_ && !blockHasSync_) {
            // An answer to something sent before the check: not what we wait for.
            out_.clear();
            dropBreak_ = 2;
            return;
        }
        finalSeen_ = true;
    }
    Append(line);
}

void AnswerFramer::DropOpening() {
    // "\r\n\r\n" in front ends the line before and opens this one; at the very beginning a
    // single "\r\n" opens it. A single "\r\n" after a line ends that line and stays.
    const bool onlyBreaks = out_.find_first_not_of("\r\n") == std::string::npos;
    const bool doubled = out_.size() >= 4 && out_.compare(out_.size() - 4, 4, "\r\n\r\n") == 0;
    const bool opening = out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\r\n") == 0;
    if (opening && (doubled || onlyBreaks)) out_.resize(out_.size() - 2);
}

void AnswerFramer::Append(std::string_view bytes) {
    const std::size_t room = cap_ > out_.size() ? cap_ - out_.size() : 0;
    if (bytes.size() > room) overflowed_ = true;
    out_.append(bytes.substr(0, room));
}

std::string AnswerFramer::Answer() const {
    // A line still open is part of the answer unless it would be dropped once it ends, or may
    // yet be: an answer taken at its time-out is never the front of an unsolicited line.
    if (complete_ || !inLine_ || inSyncAnswer_ || dropNextLine_ ||
        MayBecomeUnsolicited(line_, command_) || (!sync_ && line_.starts_with(kSyncLine)))
        return out_;
    return (out_ + line_).substr(0, cap_);
}

bool AnswerFramer::HasContent() const {
    return Answer().find_first_not_of("\r\n") != std::string::npos;
}

}  // namespace cardlink
