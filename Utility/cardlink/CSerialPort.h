#pragma once
// The byte channel to the card's serial port: termios on the device node, one worker thread per
// open port doing every read and write, data handed over through two queues.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

#include "platform/Event.h"

namespace cardlink {

// Blocks of bytes between the caller and the worker, oldest first, each queue under its own
// mutex.
using CChunkQueue = platform::LockedQueue<std::vector<std::uint8_t>>;

// The read and write time-outs of the port. Only the read interval is in use: a burst is
// delivered once the line has been quiet that many milliseconds.
struct CommTimeouts {
    std::uint32_t ReadIntervalTimeout = 0;
    std::uint32_t ReadTotalTimeoutMultiplier = 0;
    std::uint32_t ReadTotalTimeoutConstant = 0;
    std::uint32_t WriteTotalTimeoutMultiplier = 0;
    std::uint32_t WriteTotalTimeoutConstant = 0;
};

// Result codes of the channel.
enum SerialResult : int {
    kSerialOk = 0,
    kSerialOpenFailed = 1,   // Open: the device did not open; Write: port not open
    kSerialSetupFailed = 2,  // a setting failed, the worker did not start, a close step failed
    kSerialQueueEmpty = 3,
    kSerialNotRunning = 4,
};

class CSerialPort {
public:
    using Handler = void (*)(void* param);
    static constexpr std::uint32_t kMaxBlock = 32768;  // the largest block the worker produces

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Raised on the worker thread after a read that delivered bytes. A class that overrides the
    // notifications closes the port in its own destructor, so that the worker has ended first.
    virtual void OnReceive(std::uint32_t count);
    // Raised on the worker thread when a write completed and the send queue is empty.
    virtual void OnTransmitComplete();

    int Open(const std::string& portName);
    int Close();
    bool IsOpen() const { return m_hComm >= 0; }
    int Write(std::uint32_t count, const void* bytes);
    int WriteString(const std::string& text);
    int ReadChunk(std::uint32_t capacity, std::uint32_t& count, std::uint8_t* bytes);
    int ReadString(std::string& out, std::uint32_t capacity);
    int SetHardwareFlowControl();
    int SetTimeouts(const CommTimeouts& timeouts);
    int SetReceiveHandler(Handler handler, void* param);
    void SetTransmitCompleteHandler(Handler handler) { m_pfnOnTransmitComplete = handler; }

    const std::string& DevicePath() const { return m_strDevicePath; }
    // A bare name becomes "/dev/NAME"; a path is used as it is.
    static std::string DevicePathFor(const std::string& portName);

    // The pause before the second open attempt (5000 ms).
    static constexpr int kOpenRetryDelayMs = 5000;
    // Received bytes waiting beyond this are dropped, so a flooding device cannot exhaust memory.
    static constexpr std::size_t kMaxQueuedReceive = 1u << 20;

protected:
    std::string m_strDevicePath;

private:
    int OpenOnce();
    void WorkerMain();
    // Reads one burst: what is there now plus whatever follows within the read interval.
    // Returns the count, 0 when nothing was there, -1 when the device is gone or failed.
    long ReadBurst(std::uint8_t* buf, std::uint32_t capacity);
    void WriteBlock(const std::vector<std::uint8_t>& block);
    bool WaitWorkerEnded(int timeoutMs);

    int m_hComm = -1;
    std::atomic<int> m_bWorkerRunning{0};
    termios m_dcb{};
    CommTimeouts m_timeouts;
    std::atomic<std::uint32_t> m_readIntervalMs{0};  // what the worker reads of m_timeouts
    std::uint32_t m_dwOutQueueSize = 1024;
    std::uint32_t m_dwInQueueSize = 1024;
    std::unique_ptr<platform::Event> m_hStopEvent;
    std::unique_ptr<platform::Event> m_hWorkerEndedEvent;
    std::unique_ptr<platform::Event> m_hWriteEvent;
    std::unique_ptr<std::thread> m_pWorker;
    void* m_pHandlerParam = nullptr;
    Handler m_pfnOnReceive = nullptr;
    Handler m_pfnOnTransmitComplete = nullptr;
    CChunkQueue m_recvQueue;
    CChunkQueue m_sendQueue;
    std::atomic<std::size_t> m_recvQueuedBytes{0};
    std::string m_lockFile;
};

}  // namespace cardlink
