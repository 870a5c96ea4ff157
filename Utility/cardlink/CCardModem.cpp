#include "cardlink/CCardModem.h"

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
    Close();
}

int CCardModem::OpenPort(const std::string& portName) {
    if (!DataEventReady()) return kOpenDataEventFailed;
    if (Open(portName) != kSerialOk) return kSerialOpenFailed;
    if (SetHardwareFlowControl() != kSerialOk) return kOpenSetupFailed;
    if (SetReadInterval(kEngineReadInterval) != kSerialOk) return kOpenSetupFailed;
    // Opening drops what the line held; with a check's answer still to come that may have been
    // its first line, so the next command checks again before it goes.
    if (m_checkInFlight) m_answerOwed = true;
    return kEngineOk;
}

int CCardModem::ClosePort() {
    if (Close() != kSerialOk) return kSerialSetupFailed;
    return kEngineOk;
}

int CCardModem::SendCommand(const std::string& command) {
    const std::string line = command + "\r";
    int result = WriteString(line);
    if (result == kSerialOpenFailed) {
        const std::string path = m_strDevicePath;
        OpenPort(path);
        platform::PauseFor(std::chrono::milliseconds(kReopenPauseMs));
        result = WriteString(line);
    }
    return result == kSerialOk ? kEngineOk : kEngineSendFailed;
}

int CCardModem::CollectResponse(std::string& text, int timeoutMs, bool clear) {
    if (!WaitForData(timeoutMs)) return kEngineTimeout;
    if (clear) text.clear();
    std::string block;
    const int result = TakeReceived(block);
    if (result == kSerialNotRunning) return kEngineNotOpen;
    if (result == kSerialQueueEmpty) return kEngineNoData;
    if (text.size() < kMaxResponse) text += block.substr(0, kMaxResponse - text.size());
    return kEngineOk;
}

void CCardModem::Flush() {
    std::string dropped;  // at most the receive queue's cap
    TakeReceived(dropped);
}

int CCardModem::Await(AnswerFramer& framer, const std::string& echo, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool first = true;
    std::string burst;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A wake-up left over from bytes the flush dropped finds nothing: wait on.
        if (left.count() <= 0 || !WaitForData(static_cast<int>(left.count())))
            return kEngineTimeout;
        burst.clear();
        const int taken = TakeReceived(burst);
        if (taken == kSerialNotRunning) return kEngineNotOpen;
        if (taken != kSerialOk) continue;
        // An echo that arrives alone is not the answer.
        if (std::exchange(first, false) && burst == echo) continue;
        framer.Feed(burst);
        if (framer.Complete()) return kEngineOk;
    }
}

int CCardModem::Resync(int timeoutMs) {
    // Whatever is queued belongs to earlier sends; an answer cut here has no check line and is
    // dropped whole below.
    Flush();
    const std::string check(kSyncCommand);
    if (SendCommand(check) != kEngineOk) return kEngineSendFailed;
    m_checkInFlight = true;
    AnswerFramer framer(check, true, kMaxResponse);
    const int result = Await(framer, check + "\r", timeoutMs);
    if (result == kEngineOk) m_answerOwed = false;
    return result;
}

int CCardModem::Transact(const std::string& command, std::string& response, int timeoutMs,
                         int attempts) {
    int result = kEngineTimeout;
    response.clear();
    const std::string echo = command + "\r";
    const bool check = platform::EqualsNoCase(command, kSyncCommand);
    for (int made = 0; made < attempts && result != kEngineOk;) {
        // After an answer that did not come whole the card may still send it: first make sure
        // it has come and gone, so that it is never read as this command's answer.
        result = m_answerOwed ? Resync(timeoutMs) : kEngineOk;
        if (result == kEngineSendFailed) return result;
        if (result == kEngineOk) {
            if (!m_checkInFlight) Flush();
            if (SendCommand(command) != kEngineOk) return kEngineSendFailed;
            if (check)
                m_checkInFlight = true;
            else
                m_answerOwed = true;
            AnswerFramer framer(command, check, kMaxResponse);
            result = Await(framer, echo, timeoutMs);
            if (result == kEngineOk) {
                response = framer.Answer();
                m_answerOwed = false;
                // Answers come in order: whatever was sent before has been answered by now.
                if (!check) m_checkInFlight = false;
            } else if (result == kEngineTimeout && framer.HasContent()) {
                response = framer.Answer();  // taken without its final result, as it stands
                result = kEngineOk;
            }
        }
        ++made;
        if (made < attempts && result != kEngineOk) {
            Close();
            platform::PauseFor(std::chrono::milliseconds(kReopenPauseMs));
            const std::string path = m_strDevicePath;
            OpenPort(path);  // a port that stays closed fails the next attempt with 4 or 6
        }
    }
    return result;
}

int CCardModem::ParseFinalResult(std::string& response) {
    return cardlink::ParseFinalResult(response);
}

int CCardModem::Run(CardOp op, const std::string& command, CardAnswer& answer) {
    const CardCommandRow& row = CardCommand(op);
    PassOutcome outcome{kCardBadAnswer, false};
    for (int pass = 0; pass < row.passes; ++pass) {
        std::string response;
        if (Transact(command, response, row.timeoutMs, row.attempts) != kEngineOk)
            return kCardNoAnswer;
        outcome = InterpretAnswer(row.answer, std::move(response), answer);
        if (!outcome.onlyOk) break;
    }
    return outcome.code;
}

int CCardModem::InitModem() {
    CardAnswer answer;
    return Run(CardOp::InitModem, "ATE0Q0V1+CMEE=0", answer);
}

int CCardModem::SetErrorMode(int mode) {
    CardAnswer answer;
    return Run(CardOp::SetErrorMode, SetErrorModeCommand(mode), answer);
}

int CCardModem::GetSignalLevel(int& level) {
    CardAnswer answer;
    answer.value = level;
    const int result = Run(CardOp::GetSignalLevel, "AT##EANT", answer);
    level = answer.value;
    return result;
}

int CCardModem::GetPhoneNumber(std::string& number, int& type) {
    CardAnswer answer;
    answer.text = number;
    answer.value = type;
    const int result = Run(CardOp::GetPhoneNumber, "AT+CNUM", answer);
    number = answer.text;
    type = answer.value;
    return result;
}

int CCardModem::GetSoftwareVersion(std::string& version) {
    CardAnswer answer;
    answer.text = version;
    const int result = Run(CardOp::GetSoftwareVersion, "AT+GMR", answer);
    version = answer.text;
    return result;
}

int CCardModem::GetIdentity0(std::string& text) {
    CardAnswer answer;
    answer.text = text;
    const int result = Run(CardOp::GetIdentity0, "ATI0", answer);
    text = answer.text;
    return result;
}

int CCardModem::GetIdentity1(std::string& text) {
    CardAnswer answer;
    answer.text = text;
    const int result = Run(CardOp::GetIdentity1, "ATI1", answer);
    text = answer.text;
    return result;
}

int CCardModem::EnterPin(const std::string& code, const std::string* newPin) {
    if (!IsSafeQuotedArgument(code) || (newPin && !IsSafeQuotedArgument(*newPin)))
        return kCardBadAnswer;
    CardAnswer answer;
    return Run(CardOp::EnterPin, EnterPinCommand(code, newPin), answer);
}

int CCardModem::GetPinStatus() {
    CardAnswer answer;
    return Run(CardOp::GetPinStatus, "AT+CPIN?", answer);
}

int CCardModem::GetPinRetryCount(int& count) {
    CardAnswer answer;
    answer.value = count;
    const int result = Run(CardOp::GetPinRetryCount, "AT##ERCN", answer);
    count = answer.value;
    return result;
}

int CCardModem::GetPinLockState() {
    CardAnswer answer;
    return Run(CardOp::GetPinLockState, "AT+CLCK=\"SC\",2", answer);
}

int CCardModem::SetPinLock(int mode, const std::string& pin) {
    if (!IsSafeQuotedArgument(pin)) return kCardBadAnswer;
    CardAnswer answer;
    return Run(CardOp::SetPinLock, SetPinLockCommand(mode, pin), answer);
}

int CCardModem::ChangePin(const std::string& oldPin, const std::string& newPin) {
    if (!IsSafeQuotedArgument(oldPin) || !IsSafeQuotedArgument(newPin)) return kCardBadAnswer;
    CardAnswer answer;
    return Run(CardOp::ChangePin, ChangePinCommand(oldPin, newPin), answer);
}

int CCardModem::ReadContextList(std::array<std::string, kContextSlots>& slots) {
    CardAnswer answer;
    answer.slots = slots;
    const int result = Run(CardOp::ReadContextList, "AT+CGDCONT?", answer);
    slots = answer.slots;
    return result;
}

int CCardModem::WriteContext(int contextId, const std::string* apn) {
    if (contextId > 0 && apn && !IsSafeQuotedArgument(*apn)) return kCardBadAnswer;
    CardAnswer answer;
    return Run(CardOp::WriteContext, WriteContextCommand(contextId, apn), answer);
}

}  // namespace cardlink
