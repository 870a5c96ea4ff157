#include "cardlink/CardAnswers.h"

#include <utility>

#include "cardlink/AtResponse.h"
#include "platform/base/AsciiCase.h"

namespace cardlink {

namespace {

// Reduces the answer to its first information line; true when the final result was OK.
bool FirstLineOf(std::string_view raw, std::string& line) {
    line.assign(raw);
    return ParseFinalResult(line) == FinalResult::Ok;
}

// The SIM states of "+CPIN?": by the text after the prefix, then by their "+CME ERROR: " number.
struct SimStateRow {
    const char* text;  // after the prefix; nullptr: the state comes as an error
    MobileEquipmentError error;
    SimState state;
};
constexpr SimStateRow kSimStates[] = {
    {"READY", MobileEquipmentError::Unknown, SimState::Ready},
    {"SIM PIN", MobileEquipmentError::Unknown, SimState::PinRequired},
    {"SIM PUK", MobileEquipmentError::Unknown, SimState::PukRequired},
    {nullptr, MobileEquipmentError::SimNotInserted, SimState::NotInserted},
    {nullptr, MobileEquipmentError::SimFailure, SimState::Failure},
    {nullptr, MobileEquipmentError::SimBusy, SimState::Busy},
    {nullptr, MobileEquipmentError::SimWrong, SimState::Wrong},
};

// The states "+CPIN?" writes as text, as the errors a command meets in them.
constexpr std::pair<SimState, MobileEquipmentError> kStateErrors[] = {
    {SimState::PinRequired, MobileEquipmentError::SimPinRequired},
    {SimState::PukRequired, MobileEquipmentError::SimPukRequired},
};

bool IsLine(const std::string& line, InfoPrefixes prefixes, std::string_view text) {
    for (std::string_view prefix : prefixes)
        if (line.size() == prefix.size() + text.size() && StartsWith(line, prefix) &&
            std::string_view(line).substr(prefix.size()) == text)
            return true;
    return false;
}

// Where the text after the first matching prefix begins; npos when no prefix matches.
std::size_t AfterPrefix(const std::string& line, InfoPrefixes prefixes) {
    for (std::string_view prefix : prefixes)
        if (StartsWith(line, prefix)) return prefix.size();
    return std::string::npos;
}

}  // namespace

MobileEquipmentError SimStateError(SimState state) {
    for (const auto& row : kSimStates)
        if (!row.text && row.state == state) return row.error;
    for (const auto& [known, error] : kStateErrors)
        if (known == state) return error;
    return MobileEquipmentError::Unknown;
}

CardStatus ParsePlainAnswer(std::string_view raw, InfoPrefixes) {
    std::string line;
    if (FirstLineOf(raw, line)) return Accepted{};
    return CardFailure(CardErrorKind::NotOk);
}

CardStatus ParseCodeAnswer(std::string_view raw, InfoPrefixes) {
    std::string line;
    const bool ok = FirstLineOf(raw, line);
    int n = 0;
    if (ReadCmeError(line, n)) return CardFailure(CardError::Equipment(n));
    if (ok) return Accepted{};
    return CardFailure(CardErrorKind::NotOk);
}

CardOutcome<int> ParseSignalLevel(std::string_view raw, InfoPrefixes) {
    std::string line;
    if (!FirstLineOf(raw, line)) return CardFailure(CardErrorKind::NotOk);
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    return (!line.empty() && line[0] >= '0' && line[0] <= '9') ? line[0] - '0' : 0;
}

CardOutcome<std::string> ParseTextLine(std::string_view raw, InfoPrefixes) {
    std::string line;
    if (!FirstLineOf(raw, line)) return CardFailure(CardErrorKind::NotOk);
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    if (line.empty()) return CardFailure(CardErrorKind::BadAnswer);  // no text is no answer
    return line;
}

CardOutcome<int> ParseRetryCount(std::string_view raw, InfoPrefixes) {
    std::string line;
    if (!FirstLineOf(raw, line)) return CardFailure(CardErrorKind::NotOk);
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    int count = 0;
    return ReadLeadingInt(line, count) && count >= 0 ? count : 0;
}

CardOutcome<PhoneNumber> ParsePhoneNumber(std::string_view raw, InfoPrefixes prefixes) {
    std::string line;
    (void)FirstLineOf(raw, line);  // only the first line matters here
    if (line == "OK") return PhoneNumber{};
    int n = 0;
    if (ReadCmeError(line, n)) return CardFailure(CardError::Equipment(n));
    const std::size_t numberAt = AfterPrefix(line, prefixes);
    if (numberAt == std::string::npos) return CardFailure(CardErrorKind::BadAnswer);
    const std::size_t open = line.find('"', numberAt);
    if (open == std::string::npos) return CardFailure(CardErrorKind::BadAnswer);
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return CardFailure(CardErrorKind::BadAnswer);
    const std::size_t comma = line.find(',', close + 1);
    if (comma == std::string::npos) return CardFailure(CardErrorKind::BadAnswer);
    PhoneNumber number{line.substr(open + 1, close - open - 1), 0};
    if (!ReadLeadingInt(std::string_view(line).substr(comma + 1), number.type)) number.type = 0;
    return number;
}

CardOutcome<SimState> ParseSimState(std::string_view raw, InfoPrefixes prefixes) {
    std::string line;
    (void)FirstLineOf(raw, line);  // the state line stands with or without its final OK
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    int n = 0;
    const bool isError = ReadCmeError(line, n);
    for (const auto& row : kSimStates) {
        if (row.text ? IsLine(line, prefixes, row.text)
                     : (isError && n == static_cast<int>(row.error)))
            return row.state;
    }
    return CardFailure(CardErrorKind::BadAnswer);
}

CardOutcome<PinLock> ParsePinLock(std::string_view raw, InfoPrefixes prefixes) {
    std::string line;
    (void)FirstLineOf(raw, line);  // the state line stands with or without its final OK
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    int n = 0;
    if (ReadCmeError(line, n)) return CardFailure(CardError::Equipment(n));
    const std::size_t valueAt = AfterPrefix(line, prefixes);
    if (valueAt == std::string::npos) return CardFailure(CardErrorKind::BadAnswer);
    if (!ReadLeadingInt(std::string_view(line).substr(valueAt), n))
        return CardFailure(CardErrorKind::BadAnswer);
    if (n == 0) return PinLock::Off;
    if (n == 1) return PinLock::On;
    return CardFailure(CardErrorKind::BadAnswer);
}

CardOutcome<ContextSlots> ParseContextAnswer(std::string_view raw, InfoPrefixes prefixes) {
    if (prefixes.empty()) return CardFailure(CardErrorKind::BadAnswer);
    // A read that failed is no table: ten empty slots would offer to overwrite the card.
    std::string line(raw);
    if (ParseFinalResult(line) != FinalResult::Ok) {
        int n = 0;
        if (ReadCmeError(line, n)) return CardFailure(CardError::Equipment(n));
        return CardFailure(CardErrorKind::NotOk);
    }
    return ParseContextList(raw, prefixes.front());
}

ContextSlots ParseContextList(std::string_view raw, std::string_view prefix) {
    ContextSlots slots;
    for (const std::string& line : SplitLines(raw)) {
        if (!StartsWith(line, prefix)) continue;
        const auto tokens = Tokenize(std::string_view(line).substr(prefix.size()), " ,\r\n");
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

CardOutcome<Registration> ParseRegistration(std::string_view raw, InfoPrefixes prefixes) {
    std::string line;
    const bool ok = FirstLineOf(raw, line);
    if (line == "OK") return CardFailure(CardErrorKind::OnlyOk);
    int n = 0;
    if (ReadCmeError(line, n)) return CardFailure(CardError::Equipment(n));
    const std::size_t valueAt = AfterPrefix(line, prefixes);
    if (valueAt == std::string::npos) {
        if (!ok) return CardFailure(CardErrorKind::NotOk);
        return Registration::Unknown;
    }
    // Digits and commas only up to the optional location fields, which come quoted.
    const std::string_view rest = std::string_view(line).substr(valueAt);
    const std::string_view numbers = rest.substr(0, rest.find(",\""));
    // One digit (<stat>) or two with a comma between (<n>,<stat>), nothing else.
    const bool one = numbers.size() == 1;
    const bool two = numbers.size() == 3 && numbers[1] == ',';
    if (!one && !two) return Registration::Unknown;
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        if (numbers[i] < '0' || numbers[i] > '9') return Registration::Unknown;
    if (two && numbers[0] > '2') return Registration::Unknown;  // <n> is 0-2
    const int stat = numbers.back() - '0';
    if (stat > static_cast<int>(Registration::Roaming)) return Registration::Unknown;
    return static_cast<Registration>(stat);
}

}  // namespace cardlink
