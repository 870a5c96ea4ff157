#pragma once
// The AT command engine on the serial channel and the card's command set on top of it. Every
// operation runs on the caller's thread and blocks for its time-outs; one thread issues commands.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "cardlink/CSerialPort.h"
#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"
#include "cardlink/CardError.h"

namespace cardlink {

// What an operation of the engine came to.
enum class EngineResult {
    Ok,
    OpenFailed,       // OpenPort: the device did not open (or another program has it)
    CloseFailed,      // ClosePort: a step of closing failed (the port is closed all the same)
    NoData,           // CollectResponse: woken, but nothing was queued
    NotOpen,          // the port is not open
    SendFailed,       // the port was closed and reopening it failed
    Timeout,          // no complete answer within the time-out
    DataEventFailed,  // OpenPort: the channel's data event could not be made
    SetupFailed,      // OpenPort: flow control or the read interval could not be set
};
inline constexpr std::array kAllEngineResults = {
    EngineResult::Ok,      EngineResult::OpenFailed,      EngineResult::CloseFailed,
    EngineResult::NoData,  EngineResult::NotOpen,         EngineResult::SendFailed,
    EngineResult::Timeout, EngineResult::DataEventFailed, EngineResult::SetupFailed,
};

class AnswerFramer;

class CCardModem : public CSerialPort {
public:
    CCardModem() = default;
    ~CCardModem() override;

    [[nodiscard]] EngineResult OpenPort(const std::string& portName);
    // The port is closed afterwards whatever it returns.
    [[nodiscard]] EngineResult ClosePort();
    [[nodiscard]] EngineResult SendCommand(const std::string& command);
    // One wait for data and what was queued then, appended to text.
    [[nodiscard]] EngineResult CollectResponse(std::string& text, int timeoutMs, bool clear);
    // Sends the command and collects its answer up to the final result code (bursts joined,
    // unsolicited result codes taken out), or what came by the time-out; attempts as given.
    [[nodiscard]] EngineResult Transact(const std::string& command, std::string& response,
                                        int timeoutMs, int attempts);

    // Runs a row of the command table (CardCommands.h): its passes of Transact and its parser.
    template <class Value, class Arguments>
    [[nodiscard]] CardOutcome<Value> Run(const CardCommand<Value, Arguments>& command,
                                         const Arguments& arguments);
    template <class Value>
    [[nodiscard]] CardOutcome<Value> Run(const CardCommand<Value, NoArguments>& command) {
        return Run(command, NoArguments{});
    }

    // The card command set, each a row of the table.
    [[nodiscard]] CardStatus InitModem() { return Run(commands::InitModem); }
    [[nodiscard]] CardStatus SetErrorMode(int mode) { return Run(commands::SetErrorMode, mode); }
    [[nodiscard]] CardOutcome<int> GetSignalLevel() { return Run(commands::SignalLevel); }
    [[nodiscard]] CardOutcome<PhoneNumber> GetPhoneNumber() { return Run(commands::OwnNumber); }
    [[nodiscard]] CardOutcome<std::string> GetSoftwareVersion() {
        return Run(commands::SoftwareVersion);
    }
    [[nodiscard]] CardOutcome<std::string> GetIdentity0() { return Run(commands::Identity0); }
    [[nodiscard]] CardOutcome<std::string> GetIdentity1() { return Run(commands::Identity1); }
    [[nodiscard]] CardStatus EnterPin(const std::string& code,
                                      const std::string* newPin = nullptr) {
        return Run(commands::EnterPin, PinEntry{code, newPin});
    }
    [[nodiscard]] CardOutcome<SimState> GetPinStatus() { return Run(commands::PinStatus); }
    [[nodiscard]] CardOutcome<int> GetPinRetryCount() { return Run(commands::PinRetryCount); }
    [[nodiscard]] CardOutcome<PinLock> GetPinLockState() { return Run(commands::PinLockState); }
    [[nodiscard]] CardStatus SetPinLock(int mode, const std::string& pin) {
        return Run(commands::SetPinLock, PinLockChange{mode, pin});
    }
    [[nodiscard]] CardStatus ChangePin(const std::string& oldPin, const std::string& newPin) {
        return Run(commands::ChangePin, PinChange{oldPin, newPin});
    }
    [[nodiscard]] CardOutcome<ContextSlots> ReadContextList() {
        return Run(commands::ReadContextList);
    }
    [[nodiscard]] CardStatus WriteContext(int contextId, const std::string* apn = nullptr) {
        return Run(commands::WriteContext, ContextWrite{contextId, apn});
    }

    // A collected answer is cut here; the rest is drained and dropped, so a card that floods the
    // line cannot make the text grow without bound.
    static constexpr std::size_t kMaxResponse = 64 * 1024;
    static constexpr int kReopenPauseMs = 100;

private:
    void Flush();
    // Feeds what arrives into the framer until its answer is complete (Ok), the time-out passes
    // (Timeout) or the port is found closed (NotOpen). A first burst that is exactly the echo is
    // skipped.
    [[nodiscard]] EngineResult Await(AnswerFramer& framer, const std::string& echo, int timeoutMs);
    // After an answer that did not come whole: sends the check and reads up to its answer, so
    // that every earlier answer is behind us. As Await, or SendFailed when it could not be sent.
    [[nodiscard]] EngineResult Resync(int timeoutMs);

    // A command's answer did not come to its final result: the card may still send it.
    bool m_answerOwed = false;
    // A check was sent whose answer may still come; nothing may be dropped unread before a
    // command then (its answer would lose its first line and pass for another).
    bool m_checkInFlight = false;
};

template <class Value, class Arguments>
CardOutcome<Value> CCardModem::Run(const CardCommand<Value, Arguments>& command,
                                   const Arguments& arguments) {
    std::string line(command.text);
    if (command.build) {
        std::optional<std::string> built = command.build(arguments);
        if (!built) return CardFailure(CardErrorKind::BadAnswer);  // nothing is sent
        line = std::move(*built);
    }
    for (int pass = 0; pass < command.passes; ++pass) {
        std::string response;
        if (Transact(line, response, command.timeoutMs, command.attempts) != EngineResult::Ok)
            return CardFailure(CardErrorKind::NoAnswer);
        CardOutcome<Value> outcome = command.parse(response, command.infoPrefixes);
        if (outcome || outcome.error().kind != CardErrorKind::OnlyOk) return outcome;
    }
    return CardFailure(command.onlyOkAtLast);
}

}  // namespace cardlink
