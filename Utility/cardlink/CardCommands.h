#pragma once
// The card's command set as data: one row per command with its text (or the builder of a
// command that takes arguments), time-out, attempts, passes, the prefixes of its information
// lines and the parser of its answer (CardAnswers.h). CCardModem::Run runs a row; the rows are
// all in CardCommands.cpp, so a new command is one row there and one parser.
#include <optional>
#include <string>
#include <string_view>

#include "cardlink/AnswerFraming.h"
#include "cardlink/CardAnswers.h"

namespace cardlink {

struct NoArguments {};

template <class Value, class Arguments = NoArguments>
struct CardCommand {
    std::string_view name;
    std::string_view text;  // the command line, when it takes no arguments
    // The command line for these arguments; nothing when one of them cannot be sent (it would
    // end the quotes or the line), and then nothing is sent.
    std::optional<std::string> (*build)(const Arguments&);
    int timeoutMs;
    int attempts;  // Transact attempts of one pass
    int passes;    // passes while the card answers only "OK"
    // What an answer of only "OK" comes to after the last pass.
    CardErrorKind onlyOkAtLast;
    InfoPrefixes infoPrefixes;
    CardOutcome<Value> (*parse)(std::string_view raw, InfoPrefixes prefixes);
    // How the framing tells the command's own lines: by the prefixes (with none, a "+NAME:" line
    // is never the answer), or bare text.
    InfoLines infoLines = InfoLines::Prefixed;

    AnswerLines Lines() const { return {infoLines, infoPrefixes}; }
};

// The arguments of the commands that take them.
struct PinEntry {
    const std::string& code;              // the PIN, or the PUK
    const std::string* newPin = nullptr;  // after a PUK: the PIN it sets
};
struct PinLockChange {
    int mode;  // 1 on, 0 off
    const std::string& pin;
};
struct PinChange {
    const std::string& oldPin;
    const std::string& newPin;
};
struct ContextWrite {
    int contextId;                     // 0 or less: every context
    const std::string* apn = nullptr;  // none: the context is undefined
};

// The rows (CardCommands.cpp). The engine's checks (CCardModem) read the card's state with
// PinStatus and PinLockState after a PIN, PUK or lock command.
namespace commands {
extern const CardCommand<Accepted> InitModem;
extern const CardCommand<Accepted, int> SetErrorMode;
extern const CardCommand<int> SignalLevel;
extern const CardCommand<PhoneNumber> OwnNumber;
extern const CardCommand<std::string> SoftwareVersion;
extern const CardCommand<std::string> Identity0;  // the manufacturer
extern const CardCommand<std::string> Identity1;  // the model
extern const CardCommand<Accepted, PinEntry> EnterPin;
extern const CardCommand<SimState> PinStatus;
extern const CardCommand<int> PinRetryCount;
extern const CardCommand<PinLock> PinLockState;
extern const CardCommand<Accepted, PinLockChange> SetPinLock;
extern const CardCommand<Accepted, PinChange> ChangePin;
extern const CardCommand<ContextSlots> ReadContextList;
extern const CardCommand<Accepted, ContextWrite> WriteContext;
extern const CardCommand<Registration> RegistrationState;
}  // namespace commands

// A row's parser over one pass's raw answer, with the row's prefixes.
template <class Value, class Arguments>
CardOutcome<Value> ParseAnswer(const CardCommand<Value, Arguments>& command, std::string_view raw) {
    return command.parse(raw, command.infoPrefixes);
}

// Command texts, without the carriage return.
std::string SetErrorModeCommand(int mode);
std::string EnterPinCommand(const std::string& code, const std::string* newPin);
std::string SetPinLockCommand(int mode, const std::string& pin);
std::string ChangePinCommand(const std::string& oldPin, const std::string& newPin);
std::string WriteContextCommand(int contextId, const std::string* apn);

// A text that goes between double quotes of a command must not end the quotes or the line:
// no double quote, no control character.
bool IsSafeQuotedArgument(std::string_view text);

}  // namespace cardlink
