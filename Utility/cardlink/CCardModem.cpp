#include "cardlink/CCardModem.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "cardlink/AnswerFraming.h"
#include "cardlink/AtResponse.h"
#include "platform/base/AsciiCase.h"
#include "platform/process/Pause.h"

namespace cardlink {

namespace {

constexpr std::uint32_t kEngineReadInterval = 1;  // ms of quiet line that end a burst

using Clock = std::chrono::steady_clock;

}  // namespace

CCardModem::~CCardModem() {
    (void)Close();  // nobody is left to tell
}

EngineResult CCardModem::OpenPort(const std::string& portName) {
    if (!DataEventReady()) return EngineResult::DataEventFailed;
    if (Open(portName) != SerialResult::Ok) return EngineResult::OpenFailed;
    if (SetHardwareFlowControl() != SerialResult::Ok) return EngineResult::SetupFailed;
    if (SetReadInterval(kEngineReadInterval) != SerialResult::Ok) return EngineResult::SetupFailed;
    // Opening drops what the line held; with a check's answer still to come that may have been
    // its first line, so the next command checks again before it goes.
    if (m_checkInFlight) m_answerOwed = true;
    return EngineResult::Ok;
}

EngineResult CCardModem::OpenSynchronised(const std::string& portName) {
    const EngineResult opened = OpenPort(portName);
    if (opened != EngineResult::Ok) return opened;
    Flush();
    // Nothing is known of what the last user of the port left owed.
    m_answerOwed = true;
    if (Synchronise() == EngineResult::Timeout) {
        // Nothing of ours is owed yet, so a check without answer is one the card cannot give (no
        // read form, silence): what comes is let come and go, and from now on this engine only
        // drains where it would check, rather than each command waiting out a check in vain.
        m_checkUnanswered = true;
        DrainUntilQuiet(kSyncTimeoutMs);
        m_answerOwed = false;
    }
    // A card that does not answer at all fails its first command, which tells.
    return EngineResult::Ok;
}

EngineResult CCardModem::Synchronise(int timeoutMs) {
    if (!m_checkUnanswered) return Resync(timeoutMs);
    DrainUntilQuiet(timeoutMs);
    m_answerOwed = false;
    return IsOpen() && !LineGone() ? EngineResult::Ok : EngineResult::NotOpen;
}

void CCardModem::DrainUntilQuiet(int limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || LineGone()) return;
        if (!WaitForData(static_cast<int>(std::min<long long>(left.count(), kDrainQuietMs))))
            return;
        Flush();
    }
}

EngineResult CCardModem::ReopenGonePort() {
    (void)Close();  // what the gone device left; the reopening tells
    platform::PauseFor(std::chrono::milliseconds(kReopenPauseMs));
    if (ReopenOnce() != SerialResult::Ok) return EngineResult::OpenFailed;
    if (SetHardwareFlowControl() != SerialResult::Ok ||
        SetReadInterval(kEngineReadInterval) != SerialResult::Ok)
        return EngineResult::SetupFailed;
    if (m_checkInFlight) m_answerOwed = true;
    return EngineResult::Ok;
}

CardStatus CCardModem::EnterPinConfirmed(const std::string& code, const std::string* newPin) {
    const CardStatus sent = EnterPin(code, newPin);
    if (!sent) return sent;
    if (Synchronise() != EngineResult::Ok) return CardFailure(CardErrorKind::NoAnswer);
    const CardOutcome<SimState> state = GetPinStatus();
    if (!state) return CardFailure(state.error());
    if (state.value() == SimState::Ready) return Accepted{};
    return CardFailure(CardError::Equipment(SimStateError(state.value())));
}

CardStatus CCardModem::SetPinLockConfirmed(int mode, const std::string& pin) {
    const CardStatus sent = SetPinLock(mode, pin);
    if (!sent) return sent;
    if (Synchronise() != EngineResult::Ok) return CardFailure(CardErrorKind::NoAnswer);
    const CardOutcome<PinLock> lock = GetPinLockState();
    if (!lock) return CardFailure(lock.error());
    const PinLock wanted = mode == 1 ? PinLock::On : PinLock::Off;
    if (lock.value() == wanted) return Accepted{};
    return CardFailure(CardErrorKind::Unconfirmed);
}

CardStatus CCardModem::ChangePinSynchronised(const std::string& oldPin, const std::string& newPin) {
    if (Synchronise() != EngineResult::Ok) return CardFailure(CardErrorKind::NoAnswer);
    return ChangePin(oldPin, newPin);
}

EngineResult CCardModem::ClosePort() {
    if (Close() != SerialResult::Ok) return EngineResult::CloseFailed;
    return EngineResult::Ok;
}

EngineResult CCardModem::SendCommand(const std::string& command) {
    const std::string line = command + "\r";
    if (LineGone() && ReopenGonePort() != EngineResult::Ok) return EngineResult::SendFailed;
    SerialResult result = WriteString(line);
    if (result == SerialResult::OpenFailed) {
        const std::string path = m_strDevicePath;
        (void)OpenPort(path);  // a port that stays closed fails the write below
        platform::PauseFor(std::chrono::milliseconds(kReopenPauseMs));
        result = WriteString(line);
    }
    return result == SerialResult::Ok ? EngineResult::Ok : EngineResult::SendFailed;
}

EngineResult CCardModem::CollectResponse(std::string& text, int timeoutMs, bool clear) {
    if (!WaitForData(timeoutMs)) return EngineResult::Timeout;
    if (clear) text.clear();
    std::string block;
    const SerialResult result = TakeReceived(block);
    if (result == SerialResult::NotRunning) return EngineResult::NotOpen;
    if (result == SerialResult::QueueEmpty) return EngineResult::NoData;
    if (text.size() < kMaxResponse) text += block.substr(0, kMaxResponse - text.size());
    return EngineResult::Ok;
}

void CCardModem::Flush() {
    std::string dropped;          // at most the receive queue's cap
    (void)TakeReceived(dropped);  // nothing queued, or no port, leaves nothing to drop
}

EngineResult CCardModem::Await(AnswerFramer& framer, const std::string& echo, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool first = true;
    std::string burst;
    for (;;) {
        if (LineGone()) return EngineResult::NotOpen;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A wake-up left over from bytes the flush dropped finds nothing: wait on.
        if (left.count() <= 0 || !WaitForData(static_cast<int>(left.count())))
            return EngineResult::Timeout;
        burst.clear();
        const SerialResult taken = TakeReceived(burst);
        if (taken == SerialResult::NotRunning) return EngineResult::NotOpen;
        if (taken != SerialResult::Ok) continue;
        // An echo that arrives alone is not the answer.
        if (std::exchange(first, false) && burst == echo) continue;
        framer.Feed(burst);
        if (framer.Complete()) return EngineResult::Ok;
    }
}

EngineResult CCardModem::Resync(int timeoutMs) {
    // Whatever is queued belongs to earlier sends; an answer cut here has no check line and is
    // dropped whole below.
    Flush();
    const std::string check(kSyncCommand);
    if (SendCommand(check) != EngineResult::Ok) return EngineResult::SendFailed;
    m_checkInFlight = true;
    AnswerFramer framer(check, true, kMaxResponse);
    const EngineResult result = Await(framer, check + "\r", timeoutMs);
    if (result == EngineResult::Ok) m_answerOwed = false;
    return result;
}

EngineResult CCardModem::Transact(const std::string& command, std::string& response, int timeoutMs,
                                  int attempts) {
    return Transact(command, AnswerLines{}, response, timeoutMs, attempts);
}

EngineResult CCardModem::Transact(const std::string& command, const AnswerLines& lines,
                                  std::string& response, int timeoutMs, int attempts) {
    EngineResult result = EngineResult::Timeout;
    response.clear();
    m_lastComplete = false;
    const std::string echo = command + "\r";
    const bool check = platform::EqualsNoCase(command, kSyncCommand);
    for (int made = 0; made < attempts && result != EngineResult::Ok;) {
        // After an answer that did not come whole the card may still send it: first make sure
        // it has come and gone, so that it is never read as this command's answer.
        const bool owedBefore = m_answerOwed;
        result = m_answerOwed ? Synchronise(timeoutMs) : EngineResult::Ok;
        if (result == EngineResult::SendFailed) return result;
        if (result == EngineResult::Ok) {
            if (!m_checkInFlight) Flush();
            if (SendCommand(command) != EngineResult::Ok) return EngineResult::SendFailed;
            if (check)
                m_checkInFlight = true;
            else
                m_answerOwed = true;
            AnswerFramer framer(command, lines, check, kMaxResponse);
            result = Await(framer, echo, timeoutMs);
            if (result == EngineResult::Ok) {
                response = framer.Answer();
                m_lastComplete = true;
                // Without the check, the answer that came may be the one owed for the send
                // before: this send's own may still come, and the next command drains first.
                m_answerOwed = m_checkUnanswered && owedBefore;
                // Answers come in order: whatever was sent before has been answered by now.
                if (!check) m_checkInFlight = false;
            } else if (result == EngineResult::Timeout && framer.HasContent()) {
                response = framer.Answer();  // taken without its final result, as it stands
                result = EngineResult::Ok;
            }
        }
        // The card pulled, the line hung up: the command ends now, unless the port is back at
        // once (a card put back in), rather than after its attempts and their pauses.
        if (result == EngineResult::NotOpen && LineGone()) {
            if (ReopenGonePort() != EngineResult::Ok) return EngineResult::SendFailed;
            ++made;
            continue;
        }
        ++made;
        if (made < attempts && result != EngineResult::Ok) {
            (void)Close();  // reopened below; the reopening tells
            platform::PauseFor(std::chrono::milliseconds(kReopenPauseMs));
            const std::string path = m_strDevicePath;
            // A port that stays closed fails the next attempt (NotOpen or SendFailed).
            (void)OpenPort(path);
        }
    }
    return result;
}

}  // namespace cardlink
