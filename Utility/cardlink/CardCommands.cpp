#include "cardlink/CardCommands.h"

namespace cardlink {

namespace {

constexpr int kShort = 3000;  // ms: queries and settings
constexpr int kLong = 6000;   // ms: operations that check a code on the SIM

// "+CNUM:" and an empty name: nothing, or two quotes as many cards write it. A name present is
// not an answer of the expected form.
constexpr std::string_view kNumberPrefixes[] = {"+CNUM: ,", "+CNUM:,", "+CNUM: \"\",",
                                                "+CNUM:\"\","};
constexpr std::string_view kPinPrefixes[] = {"+CPIN: "};
constexpr std::string_view kLockPrefixes[] = {"+CLCK: "};
constexpr std::string_view kContextPrefixes[] = {kContextPrefix};
constexpr std::string_view kRegistrationPrefixes[] = {"+CREG: ", "+CREG:"};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<std::string> BuildSetErrorMode(const int& mode) {
    return SetErrorModeCommand(mode);
}

std::optional<std::string> BuildEnterPin(const PinEntry& entry) {
    if (!IsSafeQuotedArgument(entry.code) || (entry.newPin && !IsSafeQuotedArgument(*entry.newPin)))
        return std::nullopt;
    return EnterPinCommand(entry.code, entry.newPin);
}

std::optional<std::string> BuildSetPinLock(const PinLockChange& change) {
    if (!IsSafeQuotedArgument(change.pin)) return std::nullopt;
    return SetPinLockCommand(change.mode, change.pin);
}

std::optional<std::string> BuildChangePin(const PinChange& change) {
    if (!IsSafeQuotedArgument(change.oldPin) || !IsSafeQuotedArgument(change.newPin))
        return std::nullopt;
    return ChangePinCommand(change.oldPin, change.newPin);
}

std::optional<std::string> BuildWriteContext(const ContextWrite& write) {
    if (write.contextId > 0 && write.apn && !IsSafeQuotedArgument(*write.apn)) return std::nullopt;
    return WriteContextCommand(write.contextId, write.apn);
}

using Kind = CardErrorKind;

}  // namespace

// The table. Each row: name; command text and builder; time-out, attempts, passes, what only
// "OK" comes to after the last pass, information-line prefixes; parser; bare text where the
// answer has no prefix (else the prefixes are the rule: any other "+NAME:" line is unsolicited).
// clang-format off
namespace commands {
constinit const CardCommand<Accepted> InitModem{
    "InitModem", "ATE0Q0V1+CMEE=0", nullptr,
    kShort, 3, 1, Kind::OnlyOk, {}, ParsePlainAnswer};
constinit const CardCommand<Accepted, int> SetErrorMode{
    "SetErrorMode", {}, BuildSetErrorMode,
    kShort, 3, 1, Kind::OnlyOk, {}, ParsePlainAnswer};
constinit const CardCommand<int> SignalLevel{
    "SignalLevel", "AT##EANT", nullptr,
    kShort, 3, 3, Kind::OnlyOk, {}, ParseSignalLevel, InfoLines::BareText};
constinit const CardCommand<PhoneNumber> OwnNumber{
    "OwnNumber", "AT+CNUM", nullptr,
    kShort, 3, 1, Kind::OnlyOk, kNumberPrefixes, ParsePhoneNumber};
constinit const CardCommand<std::string> SoftwareVersion{
    "SoftwareVersion", "AT+GMR", nullptr,
    kShort, 3, 3, Kind::OnlyOk, {}, ParseTextLine, InfoLines::BareText};
constinit const CardCommand<std::string> Identity0{
    "Identity0", "ATI0", nullptr,
    kShort, 3, 3, Kind::BadAnswer, {}, ParseTextLine, InfoLines::BareText};
constinit const CardCommand<std::string> Identity1{
    "Identity1", "ATI1", nullptr,
    kShort, 3, 3, Kind::BadAnswer, {}, ParseTextLine, InfoLines::BareText};
constinit const CardCommand<Accepted, PinEntry> EnterPin{
    "EnterPin", {}, BuildEnterPin,
    kLong, 1, 1, Kind::OnlyOk, {}, ParseCodeAnswer};
constinit const CardCommand<SimState> PinStatus{
    "PinStatus", "AT+CPIN?", nullptr,
    kShort, 3, 3, Kind::BadAnswer, kPinPrefixes, ParseSimState};
constinit const CardCommand<int> PinRetryCount{
    "PinRetryCount", "AT##ERCN", nullptr,
    kShort, 3, 3, Kind::OnlyOk, {}, ParseRetryCount, InfoLines::BareText};
constinit const CardCommand<PinLock> PinLockState{
    "PinLockState", "AT+CLCK=\"SC\",2", nullptr,
    kShort, 5, 3, Kind::BadAnswer, kLockPrefixes, ParsePinLock};
constinit const CardCommand<Accepted, PinLockChange> SetPinLock{
    "SetPinLock", {}, BuildSetPinLock,
    kLong, 1, 1, Kind::OnlyOk, {}, ParseCodeAnswer};
constinit const CardCommand<Accepted, PinChange> ChangePin{
    "ChangePin", {}, BuildChangePin,
    kLong, 1, 1, Kind::OnlyOk, {}, ParseCodeAnswer};
constinit const CardCommand<ContextSlots> ReadContextList{
    "ReadContextList", "AT+CGDCONT?", nullptr,
    kShort, 3, 1, Kind::OnlyOk, kContextPrefixes, ParseContextAnswer};
constinit const CardCommand<Accepted, ContextWrite> WriteContext{
    "WriteContext", {}, BuildWriteContext,
    kShort, 3, 1, Kind::OnlyOk, {}, ParsePlainAnswer};
constinit const CardCommand<Registration> RegistrationState{
    "RegistrationState", "AT+CREG?", nullptr,
    kShort, 3, 3, Kind::BadAnswer, kRegistrationPrefixes, ParseRegistration};
}  // namespace commands
// clang-format on

std::string SetErrorModeCommand(int mode) {
    return "AT+CMEE=" + std::to_string(mode);
}

// With a new PIN the first code is the PUK: "AT+CPIN=" is followed by both, each in quotes. A null
// newPin sends the first code alone.
std::string EnterPinCommand(const std::string& code, const std::string* newPin) {
    std::string command = "AT+CPIN=" + Quoted(code);
    if (newPin) command += "," + Quoted(*newPin);
    return command;
}

std::string SetPinLockCommand(int mode, const std::string& pin) {
    return "AT+CLCK=\"SC\"," + std::to_string(mode) + "," + Quoted(pin);
}

std::string ChangePinCommand(const std::string& oldPin, const std::string& newPin) {
    return "AT+CPWD=\"SC\"," + Quoted(oldPin) + "," + Quoted(newPin);
}

// A null apn and an empty one differ: for context 3, null gives AT+CGDCONT=3, which removes the
// definition, while an empty string defines an IP context with an empty name.
std::string WriteContextCommand(int contextId, const std::string* apn) {
    if (contextId <= 0) return "AT+CGDCONT=";
    if (!apn) return "AT+CGDCONT=" + std::to_string(contextId);
    return "AT+CGDCONT=" + std::to_string(contextId) + ",\"IP\"," + Quoted(*apn);
}

bool IsSafeQuotedArgument(std::string_view text) {
    for (unsigned char c : text)
        if (c == '"' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace cardlink
