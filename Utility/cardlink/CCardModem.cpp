#include "cardlink/CCardModem.h"

#include <chrono>
#include <thread>

#include "cardlink/AtResponse.h"

namespace cardlink {

namespace {

constexpr std::uint32_t kReadCapacity = CSerialPort::kMaxBlock;
constexpr std::uint32_t kEngineReadInterval = 1;  // ms of quiet line that end a burst
// The flush before an attempt drops at most this much; a line that never stops is the
// collection's problem, not a reason to spin here.
constexpr std::size_t kMaxFlushBytes = 4u << 20;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

CCardModem::~CCardModem() {
    if (m_hDataEvent) {
        if (Close() == kSerialOk) m_hDataEvent.reset();
    }
    m_hDataEvent.reset();
}

void CCardModem::DataHandler(void* self) {
    static_cast<CCardModem*>(self)->m_hDataEvent->Set();
}

int CCardModem::OpenPort(const std::string& portName) {
    if (!m_hDataEvent) {
        m_hDataEvent = std::make_unique<platform::Event>(platform::Event::ResetMode::Auto);
        if (!m_hDataEvent->Valid()) {
            m_hDataEvent.reset();
            return kOpenDataEventFailed;
        }
    }
    SetReceiveHandler(&CCardModem::DataHandler, this);
    if (Open(portName) != kSerialOk) {
        m_hDataEvent.reset();
        return kSerialOpenFailed;
    }
    if (SetHardwareFlowControl() != kSerialOk) return kOpenSetupFailed;
    CommTimeouts timeouts;
    timeouts.ReadIntervalTimeout = kEngineReadInterval;
    if (SetTimeouts(timeouts) != kSerialOk) return kOpenSetupFailed;
    return kEngineOk;
}

int CCardModem::ClosePort() {
    if (Close() != kSerialOk) return kSerialSetupFailed;
    m_hDataEvent.reset();
    return kEngineOk;
}

int CCardModem::SendCommand(const std::string& command) {
    const std::string line = command + "\r";
    int result = WriteString(line);
    if (result == kSerialOpenFailed) {
        const std::string path = m_strDevicePath;
        OpenPort(path);
        SleepMs(kReopenPauseMs);
        result = WriteString(line);
    }
    return result == kSerialOk ? kEngineOk : kEngineSendFailed;
}

int CCardModem::CollectResponse(std::string& text, int timeoutMs, bool clear) {
    if (!m_hDataEvent || !m_hDataEvent->Wait(timeoutMs)) return kEngineTimeout;
    if (clear) text.clear();
    bool appended = false;
    std::string block;
    // Drain what is queued now; bounded so that a flood cannot keep us here.
    for (std::size_t drained = 0; drained <= kMaxFlushBytes;) {
        const int result = ReadString(block, kReadCapacity);
        if (result == kSerialNotRunning) return kEngineNotOpen;
        if (result == kSerialQueueEmpty) break;
        drained += block.size();
        if (text.size() < kMaxResponse) text += block.substr(0, kMaxResponse - text.size());
        appended = true;
        std::this_thread::yield();
    }
    return appended ? kEngineOk : kEngineNoData;
}

void CCardModem::Flush() {
    std::string block;
    for (std::size_t dropped = 0; dropped <= kMaxFlushBytes; dropped += block.size()) {
        std::this_thread::yield();
        if (ReadString(block, kReadCapacity) != kSerialOk) return;
    }
}

int CCardModem::Transact(const std::string& command, std::string& response, int timeoutMs,
                         int attempts) {
    int result = kEngineTimeout;
    response.clear();
    const std::string echo = command + "\r";
    for (int made = 0; made < attempts && result != kEngineOk;) {
        Flush();
        if (SendCommand(command) != kEngineOk) return kEngineSendFailed;
        // An echo that arrives alone is not the answer: collect again.
        do {
            result = CollectResponse(response, timeoutMs, true);
        } while (result == kEngineOk && response == echo);
        ++made;
        if (made < attempts && result != kEngineOk) {
            if (Close() == kSerialOk) m_hDataEvent.reset();
            SleepMs(kReopenPauseMs);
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
