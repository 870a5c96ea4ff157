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
    // Opens the port and synchronises with the card before the first command, so that an
    // answer still owed to an earlier program is gone: what opening a card for use means. The
    // result is the open's; a card that does not answer shows at its first command.
    [[nodiscard]] EngineResult OpenSynchronised(const std::string& portName);
    // Drops what is waiting and sends the check, reading up to its answer: whatever the card
    // owed for earlier sends has come and gone. As Await, or SendFailed when the check could not
    // be sent. For a card found at its opening not to answer the check (no read form, silence)
    // it drains until the line is quiet instead: Ok unless the port is gone.
    [[nodiscard]] EngineResult Synchronise(int timeoutMs = kSyncTimeoutMs);
    // The port is closed afterwards whatever it returns.
    [[nodiscard]] EngineResult ClosePort();
    [[nodiscard]] EngineResult SendCommand(const std::string& command);
    // One wait for data and what was queued then, appended to text.
    [[nodiscard]] EngineResult CollectResponse(std::string& text, int timeoutMs, bool clear);
    // Sends the command and collects its answer up to the final result code (bursts joined,
    // unsolicited result codes taken out), or what came by the time-out; attempts as given.
    [[nodiscard]] EngineResult Transact(const std::string& command, std::string& response,
                                        int timeoutMs, int attempts);
    // The same for a command of the set: its own lines as its row declares them, every other
    // "+NAME:" line unsolicited.
    [[nodiscard]] EngineResult Transact(const std::string& command, const AnswerLines& lines,
                                        std::string& response, int timeoutMs, int attempts);
    // The last Transact's answer came to its final result (else it was taken at its time-out).
    bool LastAnswerComplete() const { return m_lastComplete; }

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
    // The operations on the SIM's codes, confirmed by the card: a plain "OK" cannot tell whose
    // answer it is, so each is done only when the card's state read afterwards agrees (after a
    // synchronisation). Otherwise the state says why: a SIM still asking for its PIN or PUK gives
    // that mobile-equipment error ("+CME ERROR: 11", "12", ...), a lock that did not change
    // gives Unconfirmed.
    [[nodiscard]] CardStatus EnterPinConfirmed(const std::string& code,
                                               const std::string* newPin = nullptr);
    [[nodiscard]] CardStatus SetPinLockConfirmed(int mode, const std::string& pin);
    // The PIN change has no state to read back: it is sent only after a synchronisation, so that
    // its answer is its own.
    [[nodiscard]] CardStatus ChangePinSynchronised(const std::string& oldPin,
                                                   const std::string& newPin);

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
    static constexpr int kSyncTimeoutMs = 3000;
    // Draining a card that cannot answer the check ends once the line has been quiet this long.
    static constexpr int kDrainQuietMs = 250;

private:
    void Flush();
    // Feeds what arrives into the framer until its answer is complete (Ok), the time-out passes
    // (Timeout) or the port is found closed (NotOpen). A first burst that is exactly the echo is
    // skipped.
    [[nodiscard]] EngineResult Await(AnswerFramer& framer, const std::string& echo, int timeoutMs);
    // After an answer that did not come whole: sends the check and reads up to its answer, so
    // that every earlier answer is behind us. As Await, or SendFailed when it could not be sent.
    [[nodiscard]] EngineResult Resync(int timeoutMs);
    // Drops what arrives until the line has been quiet for kDrainQuietMs (at most limitMs).
    void DrainUntilQuiet(int limitMs);
    // The port went away under a command: one look whether it is back (a card put back in),
    // without the open's long pause. Ok when it opened again.
    [[nodiscard]] EngineResult ReopenGonePort();

    // A command's answer did not come to its final result: the card may still send it.
    bool m_answerOwed = false;
    // A check was sent whose answer may still come; nothing may be dropped unread before a
    // command then (its answer would lose its first line and pass for another).
    bool m_checkInFlight = false;
    // The card gave no answer to the check at the opening: synchronisations only drain.
    bool m_checkUnanswered = false;
    bool m_lastComplete = false;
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
        if (Transact(line, command.Lines(), response, command.timeoutMs, command.attempts) !=
            EngineResult::Ok)
            return CardFailure(CardErrorKind::NoAnswer);
        CardOutcome<Value> outcome = command.parse(response, command.infoPrefixes);
        // Without its final result the answer is not the card's refusal: bytes of an unexpected
        // form (noise, a line without end, echoes).
        if (!outcome && !m_lastComplete && outcome.error().kind == CardErrorKind::NotOk)
            return CardFailure(CardErrorKind::BadAnswer);
        if (outcome || outcome.error().kind != CardErrorKind::OnlyOk) return outcome;
    }
    return CardFailure(command.onlyOkAtLast);
}

}  // namespace cardlink
