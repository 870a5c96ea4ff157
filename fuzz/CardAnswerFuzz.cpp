// libFuzzer target: the card's answers as the engine frames them (in any pieces, for the command
// kinds that frame differently), as every card command reads them, and the virtual card's command
// interpreter. Any crash, sanitizer report or broken invariant is a find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CardModel.h"
#include "cardlink/AnswerFraming.h"
#include "cardlink/AtResponse.h"
#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"

namespace {

using namespace cardlink;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// A parser's error is one a pass can give: never NoAnswer (the engine's), and a mobile-equipment
// number within the range read.
bool KnownError(const CardError& error) {
    switch (error.kind) {
        case CardErrorKind::NotOk:
        case CardErrorKind::BadAnswer:
        case CardErrorKind::OnlyOk:
            return error.number == 0;
        case CardErrorKind::MobileEquipment:
            return error.number >= 0 && error.number <= kMaxCmeError;
        case CardErrorKind::NoAnswer:
        case CardErrorKind::Unconfirmed:  // the engine's, after a state read
            return false;
    }
    return false;
}

template <class Value, class Arguments>
CardOutcome<Value> Checked(const CardCommand<Value, Arguments>& command, const std::string& raw) {
    CardOutcome<Value> outcome = ParseAnswer(command, raw);
    if (!outcome) Check(KnownError(outcome.error()));
    return outcome;
}

// Commands whose answers frame differently: a query, a dial, a query of an unsolicited code's own
// name, and the engine's check.
constexpr const char* kCommands[] = {"ATI0", "ATD*99***1#", "AT+CREG?", "AT+CMEE?"};
constexpr std::size_t kCap = 4096;

struct Framed {
    bool complete;
    bool overflowed;
    std::string answer;
};

// Feeds raw in pieces of `stride` bytes (0: all at once).
Framed Frame(const std::string& raw, const char* command, std::size_t stride) {
    AnswerFramer framer(command, std::string_view(command) == kSyncCommand, kCap);
    if (stride == 0) {
        framer.Feed(raw);
    } else {
        for (std::size_t i = 0; i < raw.size(); i += stride)
            framer.Feed(std::string_view(raw).substr(i, stride));
    }
    return {framer.Complete(), framer.Overflowed(), framer.Answer()};
}

void CheckFraming(const std::string& raw, const char* command, std::size_t stride) {
    const Framed whole = Frame(raw, command, 0);
    const Framed pieces = Frame(raw, command, stride);
    // Where the bursts break makes no difference.
    Check(whole.complete == pieces.complete && whole.answer == pieces.answer);
    Check(whole.answer.size() <= kCap);
    if (whole.overflowed) return;
    const std::vector<std::string> lines = SplitLines(whole.answer);
    for (const std::string& line : lines) {
        Check(!IsUnsolicited(line, command));
        if (std::string_view(command) != kSyncCommand) Check(!StartsWith(line, kSyncLine));
    }
    if (whole.complete) {
        Check(!lines.empty() && IsFinalResult(lines.back(), command));
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) Check(!IsFinalResult(lines[i], command));
    }
}

// The framing of a command of the set, its lines claimed by their prefixes: a "+NAME:" line that
// is not the command's own is never in its answer, except as bare text when nothing else came.
template <class Value, class Arguments>
void CheckPrefixRule(const std::string& raw, const CardCommand<Value, Arguments>& command,
                     std::size_t stride) {
    const std::string text(command.text.empty() ? "AT+CPIN=\"0000\"" : command.text);
    const auto frame = [&](std::size_t step) {
        AnswerFramer framer(text, command.Lines(), false, kCap);
        if (step == 0) {
            framer.Feed(raw);
        } else {
            for (std::size_t i = 0; i < raw.size(); i += step)
                framer.Feed(std::string_view(raw).substr(i, step));
        }
        return Framed{framer.Complete(), framer.Overflowed(), framer.Answer()};
    };
    const Framed whole = frame(0);
    const Framed pieces = frame(stride);
    Check(whole.complete == pieces.complete && whole.answer == pieces.answer);
    Check(whole.answer.size() <= kCap);
    if (whole.overflowed) return;
    std::vector<std::string> lines = SplitLines(whole.answer);
    // A line still open at the time-out is judged by what it may yet become: not here.
    if (!whole.complete && !lines.empty() && !whole.answer.ends_with('\n') &&
        !whole.answer.ends_with('\r'))
        lines.pop_back();
    bool foreign = false, plain = false;
    for (const std::string& line : lines) {
        Check(!IsUnsolicited(line, text));
        if (IsFinalResult(line, text)) continue;
        if (IsNamedLine(line) && !IsOwnLine(line, text, command.Lines()))
            foreign = true;
        else
            plain = true;
    }
    if (command.infoLines == InfoLines::Prefixed) Check(!foreign);
    if (command.infoLines == InfoLines::BareText) Check(!(foreign && plain));
}

// Every parser of the table over one input, with what each value must hold.
void CheckEveryParser(const std::string& input) {
    // These values have nothing to bound: what is checked is the error, inside Checked.
    (void)Checked(commands::InitModem, input);
    (void)Checked(commands::EnterPin, input);
    (void)Checked(commands::PinStatus, input);
    (void)Checked(commands::PinLockState, input);
    if (const auto level = Checked(commands::SignalLevel, input))
        Check(level.value() >= 0 && level.value() <= 9);
    if (const auto count = Checked(commands::PinRetryCount, input)) Check(count.value() >= 0);
    if (const auto text = Checked(commands::Identity0, input)) Check(!HasLineBreak(text.value()));
    if (const auto number = Checked(commands::OwnNumber, input))
        Check(!HasLineBreak(number.value().number));
    if (const auto slots = Checked(commands::ReadContextList, input)) {
        for (const std::string& slot : slots.value()) {
            Check(slot.find('"') == std::string::npos);
            Check(!HasLineBreak(slot));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    const std::size_t stride = size > 0 ? 1 + data[0] % 7 : 1;
    for (const char* command : kCommands) CheckFraming(raw, command, stride);
    CheckPrefixRule(raw, commands::PinStatus, stride);
    CheckPrefixRule(raw, commands::ReadContextList, stride);
    CheckPrefixRule(raw, commands::EnterPin, stride);
    CheckPrefixRule(raw, commands::Identity0, stride);

    std::string parsed = raw;
    const FinalResult final = ParseFinalResult(parsed);
    if (final == FinalResult::Ok || raw.size() >= 6) Check(!HasLineBreak(parsed));

    for (const std::string& line : SplitLines(raw)) Check(!line.empty() && !HasLineBreak(line));

    // Every command reads the answer as the engine frames it, and as raw bytes.
    const std::string framed = Frame(raw, "ATI0", 0).answer;
    for (const std::string* input : {&raw, &framed}) CheckEveryParser(*input);

    // The virtual card must answer any line without failing.
    cardsim::CardModel card(cardsim::CardConfig{}, cardsim::PersistentState{});
    const auto now = cardsim::Clock::now();
    card.PowerUp(now);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && raw[i] != '\r') continue;
        card.Execute(raw.substr(start, i - start), now);
        start = i + 1;
    }
    return 0;
}
