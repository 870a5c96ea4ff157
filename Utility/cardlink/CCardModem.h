#pragma once
// The AT command engine on the serial channel and the card's command set on top of it. Every
// operation runs on the caller's thread and blocks for its time-outs; one thread issues commands.
#include <array>
#include <memory>
#include <string>

#include "cardlink/CSerialPort.h"
#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"
#include "cardlink/CardResult.h"
#include "platform/Event.h"

namespace cardlink {

// Result codes of the engine.
enum EngineResult : int {
    kEngineOk = 0,
    kEngineNoData = 3,  // woken, but nothing was queued
    kEngineNotOpen = 4,
    kEngineSendFailed = 6,  // the port was closed and reopening it failed
    kEngineTimeout = 7,
    kOpenDataEventFailed = 0x8001,
    kOpenSetupFailed = 0x8003,
};

class CCardModem : public CSerialPort {
public:
    CCardModem() = default;
    ~CCardModem() override;

    int OpenPort(const std::string& portName);
    int ClosePort();
    int SendCommand(const std::string& command);
    int CollectResponse(std::string& text, int timeoutMs, bool clear);
    int Transact(const std::string& command, std::string& response, int timeoutMs, int attempts);
    static int ParseFinalResult(std::string& response);

    // The card command set.
    int InitModem();
    int SetErrorMode(int mode);
    int GetSignalLevel(int& level);
    int GetPhoneNumber(std::string& number, int& type);
    int GetSoftwareVersion(std::string& version);
    int GetIdentity0(std::string& text);
    int GetIdentity1(std::string& text);
    int EnterPin(const std::string& code, const std::string* newPin = nullptr);
    int GetPinStatus();
    int GetPinRetryCount(int& count);
    int GetPinLockState();
    int SetPinLock(int mode, const std::string& pin);
    int ChangePin(const std::string& oldPin, const std::string& newPin);
    int ReadContextList(std::array<std::string, kContextSlots>& slots);
    int WriteContext(int contextId, const std::string* apn = nullptr);

    // A collected answer is cut here; the rest is drained and dropped, so a card that floods the
    // line cannot make the text grow without bound.
    static constexpr std::size_t kMaxResponse = 64 * 1024;
    static constexpr int kReopenPauseMs = 100;

private:
    static void DataHandler(void* self);
    // One command of the table: passes of Transact and the row's answer interpretation.
    int Run(CardOp op, const std::string& command, CardAnswer& answer);
    void Flush();

    std::unique_ptr<platform::Event> m_hDataEvent;
};

}  // namespace cardlink
