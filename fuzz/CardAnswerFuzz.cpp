// libFuzzer target: the card's answers as the engine and every card command read them, and the
// virtual card's command interpreter. Any crash, sanitizer report or broken invariant is a find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CardModel.h"
#include "cardlink/AtResponse.h"
#include "cardlink/CardAnswers.h"
#include "cardlink/CardResult.h"

namespace {

using namespace cardlink;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool KnownCode(int code) {
    return code == 0 || code == kCardNotOk || code == kCardBadAnswer || code == kCardNoInfo ||
           (code >= kSimBusy && code <= kSimNotInserted) || code == kPinLockOff ||
           code == kPinLockOn || (code >= kCmeErrorBase && code <= kCmeErrorBase + kMaxCmeError);
}

constexpr AnswerKind kKinds[] = {
    AnswerKind::Plain,     AnswerKind::Code,       AnswerKind::SignalLevel,
    AnswerKind::Text,      AnswerKind::RetryCount, AnswerKind::PhoneNumber,
    AnswerKind::PinStatus, AnswerKind::LockState,  AnswerKind::ContextList,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    std::string parsed = raw;
    const int final = ParseFinalResult(parsed);
    Check(final == 0 || final == 4);
    if (final == 0 || raw.size() >= 6) Check(!HasLineBreak(parsed));

    for (const std::string& line : SplitLines(raw)) Check(!line.empty() && !HasLineBreak(line));

    for (AnswerKind kind : kKinds) {
        CardAnswer answer;
        const PassOutcome outcome = InterpretAnswer(kind, raw, answer);
        Check(KnownCode(outcome.code));
        Check(!HasLineBreak(answer.text));
        if (kind == AnswerKind::SignalLevel) Check(answer.value >= 0 && answer.value <= 9);
        if (kind == AnswerKind::RetryCount) Check(answer.value >= 0);
        for (std::size_t i = 0; i < answer.slots.size(); ++i) {
            Check(answer.slots[i].find('"') == std::string::npos);
            Check(!HasLineBreak(answer.slots[i]));
        }
    }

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
