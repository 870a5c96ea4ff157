/*
 * Holds the fixed run parameters of each card operation and builds the command texts that need
 * arguments. A caller looks up the row for its timing, attempts and answer kind, and gets the text
 * from the matching builder. The builders insert their arguments unchanged, so text from outside
 * has to pass IsSafeQuotedArgument first.
 */
#include "cardlink/CardCommands.h"

#include <iterator>

namespace cardlink {

namespace {

constexpr int kShort = 3000;  // ms: queries and settings
constexpr int kLong = 6000;   // ms: operations that check a code on the SIM

// CardCommand uses the CardOp value as index, so the rows must stay in the order of the enum. The
// three operations that submit a PIN have one attempt and one pass, because a SIM counts wrong
// codes and a repeat could use up another try.
constexpr CardCommandRow kRows[] = {
    {CardOp::InitModem, "InitModem", kShort, 3, 1, AnswerKind::Plain},
    {CardOp::SetErrorMode, "SetErrorMode", kShort, 3, 1, AnswerKind::Plain},
    {CardOp::GetSignalLevel, "GetSignalLevel", kShort, 3, 3, AnswerKind::SignalLevel},
    {CardOp::GetPhoneNumber, "GetPhoneNumber", kShort, 3, 1, AnswerKind::PhoneNumber},
    {CardOp::GetSoftwareVersion, "GetSoftwareVersion", kShort, 3, 3, AnswerKind::Text},
    {CardOp::GetIdentity0, "GetIdentity0", kShort, 3, 3, AnswerKind::Text},
    {CardOp::GetIdentity1, "GetIdentity1", kShort, 3, 3, AnswerKind::Text},
    {CardOp::EnterPin, "EnterPin", kLong, 1, 1, AnswerKind::Code},
    {CardOp::GetPinStatus, "GetPinStatus", kShort, 3, 3, AnswerKind::PinStatus},
    {CardOp::GetPinRetryCount, "GetPinRetryCount", kShort, 3, 3, AnswerKind::RetryCount},
    {CardOp::GetPinLockState, "GetPinLockState", kShort, 5, 3, AnswerKind::LockState},
    {CardOp::SetPinLock, "SetPinLock", kLong, 1, 1, AnswerKind::Code},
    {CardOp::ChangePin, "ChangePin", kLong, 1, 1, AnswerKind::Code},
    {CardOp::ReadContextList, "ReadContextList", kShort, 3, 1, AnswerKind::ContextList},
    {CardOp::WriteContext, "WriteContext", kShort, 3, 1, AnswerKind::Plain},
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// There is no range check; op must be one of the named enumerators.
const CardCommandRow& CardCommand(CardOp op) {
    return kRows[static_cast<int>(op)];
}

const CardCommandRow* CardCommandTable(int& count) {
    count = static_cast<int>(std::size(kRows));
    return kRows;
}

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

bool IsSafeQuotedArgument(const std::string& text) {
    // Read as unsigned char, so bytes from 0x80 up are not negative and do not fall under the
    // control character test.
    for (unsigned char c : text)
        if (c == '"' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace cardlink
