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

constexpr std::string_view kNameMarks = "+^*#$%";

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The name of a named line or prefix, up to its colon ("+CPIN" of "+CPIN: READY"); empty when
// the text is not in that form (or its colon has not come yet).
std::string_view NameOf(std::string_view text) {
    if (text.size() < 3 || kNameMarks.find(text[0]) == std::string_view::npos) return {};
    std::size_t i = 1;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i == 1 || i >= text.size() || text[i] != ':') return {};
    return text.substr(0, i);
}

bool SolicitedTableLine(std::string_view line, std::string_view command) {
    for (const auto& row : kUnsolicited)
        if (Matches(line, row.text, row.wholeLine) && !row.solicitedBy.empty() &&
            ContainsNoCase(command, row.solicitedBy))
            return true;
    return false;
}

// Some information line, not only line breaks and the final result.
bool HasInformation(std::string_view answer, std::string_view command) {
    std::size_t at = 0;
    while (at < answer.size()) {
        const std::size_t start = answer.find_first_not_of("\r\n", at);
        if (start == std::string_view::npos) return false;
        std::size_t end = answer.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = answer.size();
        if (!IsFinalResult(answer.substr(start, end - start), command)) return true;
        at = end;
    }
    return false;
}

}  // namespace

bool IsNamedLine(std::string_view line) {
    return !NameOf(line).empty();
}

bool IsOwnLine(std::string_view line, std::string_view command, const AnswerLines& lines) {
    if (lines.kind == InfoLines::Any) return true;
    const std::string_view name = NameOf(line);
    for (std::string_view prefix : lines.prefixes)
        if (!name.empty() && platform::EqualsNoCase(NameOf(prefix), name)) return true;
    return SolicitedTableLine(line, command);
}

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

AnswerFramer::AnswerFramer(std::string_view command, AnswerLines lines, bool sync, std::size_t cap)
    : command_(command), lines_(lines), sync_(sync), cap_(cap) {
    if (lines_.kind == InfoLines::BareText)
        everyLine_ = std::make_unique<AnswerFramer>(command, sync, cap);
}

void AnswerFramer::Feed(std::string_view bytes) {
    if (everyLine_) everyLine_->Feed(bytes);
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
    const bool final = IsFinalResult(line, command_);
    if (!final && !syncLine && IsNamedLine(line) && !IsOwnLine(line, command_, lines_)) {
        DropOpening();  // a code no table lists: unsolicited all the same
        dropBreak_ = 2;
        return;
    }
    if (final) {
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

bool AnswerFramer::MayBecomeForeign(std::string_view openLine) const {
    if (lines_.kind == InfoLines::Any || openLine.empty()) return false;
    if (kNameMarks.find(openLine[0]) == std::string_view::npos) return false;
    const std::size_t colon = openLine.find(':');
    if (colon != std::string_view::npos)
        return IsNamedLine(openLine) && !IsOwnLine(openLine, command_, lines_);
    for (std::size_t i = 1; i < openLine.size(); ++i)
        if (!IsNameChar(openLine[i])) return false;
    // The name has not ended: it is foreign unless an own prefix may still come of it.
    for (std::string_view prefix : lines_.prefixes)
        if (prefix.starts_with(openLine)) return false;
    return true;
}

std::string AnswerFramer::FramedAnswer() const {
    // A line still open is part of the answer unless it would be dropped once it ends, or may
    // yet be: an answer taken at its time-out is never the front of an unsolicited line.
    if (complete_ || !inLine_ || inSyncAnswer_ || dropNextLine_ ||
        MayBecomeUnsolicited(line_, command_) || (!sync_ && line_.starts_with(kSyncLine)) ||
        MayBecomeForeign(line_))
        return out_;
    return (out_ + line_).substr(0, cap_);
}

std::string AnswerFramer::Answer() const {
    std::string answer = FramedAnswer();
    // Bare text that only looks like a code ("+V2: build 7") is the answer when nothing else is.
    if (everyLine_ && !HasInformation(answer, command_)) return everyLine_->Answer();
    return answer;
}

bool AnswerFramer::HasContent() const {
    return Answer().find_first_not_of("\r\n") != std::string::npos;
}

}  // namespace cardlink
