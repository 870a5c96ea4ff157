#include "cardlink/CardAnswers.h"

#include "cardlink/AtResponse.h"
#include "cardlink/CardResult.h"
#include "platform/base/AsciiCase.h"

namespace cardlink {

namespace {

// "+CNUM:" and an empty name: nothing, or two quotes as many cards write it. A name present is
// not an answer of the expected form.
constexpr std::string_view kPhonePrefixes[] = {"+CNUM: ,", "+CNUM:,", "+CNUM: \"\",",
                                               "+CNUM:\"\","};
constexpr std::string_view kLockPrefix = "+CLCK: ";
constexpr std::string_view kContextPrefix = "+CGDCONT: ";

PassOutcome Done(int code) {
    return {code, false};
}

// The SIM states of "+CPIN?" by their whole line, then by their "+CME ERROR: " number.
struct SimStateRow {
    const char* line;
    int cme;
    int code;
};
constexpr SimStateRow kSimStates[] = {
    {"+CPIN: READY", -1, kSimReady},
    {"+CPIN: SIM PIN", -1, kSimPinRequired},
    {"+CPIN: SIM PUK", -1, kSimPukRequired},
    {nullptr, 10, kSimNotInserted},
    {nullptr, 13, kSimFailure},
    {nullptr, 14, kSimBusy},
    {nullptr, 15, kSimWrong},
};

int SimStateOf(const std::string& line) {
    int cme = 0;
    const bool isCme = ReadCmeError(line, cme);
    for (const auto& row : kSimStates) {
        if (row.line ? line == row.line : (isCme && cme == row.cme)) return row.code;
    }
    return kCardBadAnswer;
}

int LockStateOf(const std::string& line) {
    int n = 0;
    if (ReadCmeError(line, n)) return CmeErrorCode(n);
    if (!StartsWith(line, kLockPrefix)) return kCardBadAnswer;
    if (!ReadLeadingInt(std::string_view(line).substr(kLockPrefix.size()), n))
        return kCardBadAnswer;
    if (n == 0) return kPinLockOff;
    if (n == 1) return kPinLockOn;
    return kCardBadAnswer;
}

int PhoneNumberOf(const std::string& line, CardAnswer& answer) {
    int n = 0;
    if (line == "OK") {
        answer.text.clear();
        answer.value = 0;
        return kCardOk;
    }
    if (ReadCmeError(line, n)) return CmeErrorCode(n);
    std::size_t numberAt = std::string::npos;
    for (std::string_view prefix : kPhonePrefixes)
        if (StartsWith(line, prefix)) numberAt = prefix.size();
    if (numberAt == std::string::npos) return kCardBadAnswer;
    const std::size_t open = line.find('"', numberAt);
    if (open == std::string::npos) return kCardBadAnswer;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return kCardBadAnswer;
    answer.text = line.substr(open + 1, close - open - 1);
    const std::size_t comma = line.find(',', close + 1);
    if (comma == std::string::npos) return kCardBadAnswer;
    int type = 0;
    if (!ReadLeadingInt(std::string_view(line).substr(comma + 1), type)) type = 0;
    answer.value = type;
    return kCardOk;
}

// An information query: the first line of an OK answer, or another pass on a bare "OK".
PassOutcome InfoLine(AnswerKind kind, std::string& raw, CardAnswer& answer) {
    if (ParseFinalResult(raw) != 0) return Done(kCardNotOk);
    if (raw == "OK") return {kCardNoInfo, true};
    switch (kind) {
        case AnswerKind::SignalLevel:
            answer.value = (!raw.empty() && raw[0] >= '0' && raw[0] <= '9') ? raw[0] - '0' : 0;
            break;
        case AnswerKind::RetryCount: {
            int count = 0;
            answer.value = ReadLeadingInt(raw, count) && count >= 0 ? count : 0;
            break;
        }
        default:
            answer.text = raw;
            break;
    }
    return Done(kCardOk);
}

}  // namespace

PassOutcome InterpretAnswer(AnswerKind kind, std::string raw, CardAnswer& answer) {
    switch (kind) {
        case AnswerKind::Plain:
            return Done(ParseFinalResult(raw) == 0 ? kCardOk : kCardNotOk);
        case AnswerKind::Code: {
            const int parsed = ParseFinalResult(raw);
            int n = 0;
            if (ReadCmeError(raw, n)) return Done(CmeErrorCode(n));
            return Done(parsed == 0 ? kCardOk : kCardNotOk);
        }
        case AnswerKind::SignalLevel:
        case AnswerKind::Text:
        case AnswerKind::RetryCount:
            return InfoLine(kind, raw, answer);
        case AnswerKind::PhoneNumber:
            ParseFinalResult(raw);  // only the first line matters here
            return Done(PhoneNumberOf(raw, answer));
        case AnswerKind::PinStatus:
            ParseFinalResult(raw);
            if (raw == "OK") return {kCardBadAnswer, true};
            return Done(SimStateOf(raw));
        case AnswerKind::LockState:
            ParseFinalResult(raw);
            if (raw == "OK") return {kCardBadAnswer, true};
            return Done(LockStateOf(raw));
        case AnswerKind::ContextList:
            answer.slots = ParseContextList(raw);
            return Done(kCardOk);
    }
    return Done(kCardBadAnswer);
}

std::array<std::string, kContextSlots> ParseContextList(const std::string& raw) {
    std::array<std::string, kContextSlots> slots;
    for (const std::string& line : SplitLines(raw)) {
        if (!StartsWith(line, kContextPrefix)) continue;
        const auto tokens =
            Tokenize(std::string_view(line).substr(kContextPrefix.size()), " ,\r\n");
        int id = 0;
        if (tokens.size() < 3 || !ReadLeadingInt(tokens[0], id)) continue;
        if (id < 1 || id > kContextSlots) continue;
        std::string apn;
        for (char c : tokens[2])
            if (c != '"') apn += c;
        if (!apn.empty()) slots[id - 1] = apn;
    }
    for (int k = 0; k < kContextSlots - 1; ++k) {
        if (slots[k].empty()) continue;
        for (int j = k + 1; j < kContextSlots; ++j)
            if (platform::EqualsNoCase(slots[j], slots[k])) slots[j].clear();
    }
    return slots;
}

}  // namespace cardlink
