#pragma once
// The card's command set as data: one row per operation with its time-out, attempts, passes and
// the kind of answer it reads. CCardModem runs the rows; CardAnswers interprets the answers.
#include <string>

#include "cardlink/CardAnswers.h"

namespace cardlink {

enum class CardOp {
    InitModem,
    SetErrorMode,
    GetSignalLevel,
    GetPhoneNumber,
    GetSoftwareVersion,
    GetIdentity0,
    GetIdentity1,
    EnterPin,
    GetPinStatus,
    GetPinRetryCount,
    GetPinLockState,
    SetPinLock,
    ChangePin,
    ReadContextList,
    WriteContext,
};

struct CardCommandRow {
    CardOp op;
    const char* name;
    int timeoutMs;
    int attempts;  // Transact attempts of one pass
    int passes;    // passes while the card answers only "OK"
    AnswerKind answer;
};

const CardCommandRow& CardCommand(CardOp op);
// Every row, in the order of CardOp.
const CardCommandRow* CardCommandTable(int& count);

// Command texts, without the carriage return.
std::string SetErrorModeCommand(int mode);
std::string EnterPinCommand(const std::string& code, const std::string* newPin);
std::string SetPinLockCommand(int mode, const std::string& pin);
std::string ChangePinCommand(const std::string& oldPin, const std::string& newPin);
std::string WriteContextCommand(int contextId, const std::string* apn);

// A text that goes between double quotes of a command must not end the quotes or the line:
// no double quote, no control character.
bool IsSafeQuotedArgument(const std::string& text);

}  // namespace cardlink
