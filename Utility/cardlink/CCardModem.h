#pragma once
// The AT command engine on the serial channel and the card's command set on top of it. Every
// operation runs on the caller's thread and blocks for its time-outs; one thread issues commands.
#include <array>
#include <string>

#include "cardlink/CSerialPort.h"
#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"
#include "cardlink/CardResult.h"

namespace cardlink {

// Result codes of the engine.
enum EngineResult : int {
    kEngineOk = 0,
    kEngineNoData = 3,  // CollectResponse: woken, but nothing was queued
    kEngineNotOpen = 4,
    kEngineSendFailed = 6,  // the port was closed and reopening it failed
    kEngineTimeout = 7,
    kOpenDataEventFailed = 0x8001,
    kOpenSetupFailed = 0x8003,
};

class AnswerFramer;

class CCardModem : public CSerialPort {
public:
    CCardModem() = default;
    ~CCardModem() override;

    int OpenPort(const std::string& portName);
    int ClosePort();
    int SendCommand(const std::string& command);
    // One wait for data and what was queued then, appended to text.
    int CollectResponse(std::string& text, int timeoutMs, bool clear);
    // Sends the command and collects its answer up to the final result code (bursts joined,
    // unsolicited result codes taken out), or what came by the time-out; attempts as given.
    int Transact(const std::string& command, std::string& response, int timeoutMs, int attempts);
    static int ParseFinalResult(std::string& response);

    // The card command set.
    [[nodiscard]] int InitModem();
    [[nodiscard]] int SetErrorMode(int mode);
    [[nodiscard]] int GetSignalLevel(int& level);
    [[nodiscard]] int GetPhoneNumber(std::string& number, int& type);
    [[nodiscard]] int GetSoftwareVersion(std::string& version);
    [[nodiscard]] int GetIdentity0(std::string& text);
    [[nodiscard]] int GetIdentity1(std::string& text);
    [[nodiscard]] int EnterPin(const std::string& code, const std::string* newPin = nullptr);
    [[nodiscard]] int GetPinStatus();
    [[nodiscard]] int GetPinRetryCount(int& count);
    [[nodiscard]] int GetPinLockState();
    [[nodiscard]] int SetPinLock(int mode, const std::string& pin);
    [[nodiscard]] int ChangePin(const std::string& oldPin, const std::string& newPin);
    [[nodiscard]] int ReadContextList(std::array<std::string, kContextSlots>& slots);
    [[nodiscard]] int WriteContext(int contextId, const std::string* apn = nullptr);

    // A collected answer is cut here; the rest is drained and dropped, so a card that floods the
    // line cannot make the text grow without bound.
    static constexpr std::size_t kMaxResponse = 64 * 1024;
    static constexpr int kReopenPauseMs = 100;

private:
    // One command of the table: passes of Transact and the row's answer interpretation.
    int Run(CardOp op, const std::string& command, CardAnswer& answer);
    void Flush();
    // Feeds what arrives into the framer until its answer is complete (0), the time-out passes
    // (7) or the port is found closed (4). A first burst that is exactly the echo is skipped.
    int Await(AnswerFramer& framer, const std::string& echo, int timeoutMs);
    // After an answer that did not come whole: sends the check and reads up to its answer, so
    // that every earlier answer is behind us. 0, 7 or 4 as Await, 6 when it could not be sent.
    int Resync(int timeoutMs);

    // A command's answer did not come to its final result: the card may still send it.
    bool m_answerOwed = false;
    // A check was sent whose answer may still come; nothing may be dropped unread before a
    // command then (its answer would lose its first line and pass for another).
    bool m_checkInFlight = false;
};

}  // namespace cardlink
