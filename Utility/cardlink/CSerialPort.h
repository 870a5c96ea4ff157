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

#include "platform/base/Event.h"

namespace cardlink {

// Blocks of bytes between the caller and the worker, oldest first, each queue under its own
// mutex.
using CChunkQueue = platform::LockedQueue<std::vector<std::uint8_t>>;

// What an operation of the channel came to.
enum class SerialResult {
    Ok,
    OpenFailed,   // Open: the device did not open (or is another program's); Write: port not open
    SetupFailed,  // a setting failed, the worker did not start, a close step failed
    QueueEmpty,   // nothing was received
    NotRunning,   // the port is not open: no worker reads it
};

class CSerialPort {
public:
    static constexpr std::uint32_t kMaxBlock = 32768;  // the largest block the worker produces

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    [[nodiscard]] SerialResult Open(const std::string& portName);
    // One attempt at the last device path, without the pause and second attempt of Open: for a
    // port that went away, whose node is back at once or not at all.
    [[nodiscard]] SerialResult ReopenOnce();
    // The port is closed afterwards whatever it returns; SetupFailed says a step of it failed.
    [[nodiscard]] SerialResult Close();
    bool IsOpen() const { return m_hComm >= 0; }
    [[nodiscard]] SerialResult Write(std::uint32_t count, const void* bytes);
    [[nodiscard]] SerialResult WriteString(const std::string& text);
    [[nodiscard]] SerialResult ReadChunk(std::uint32_t capacity, std::uint32_t& count,
                                         std::uint8_t* bytes);
    [[nodiscard]] SerialResult ReadString(std::string& out, std::uint32_t capacity);
    // Appends every queued block to out, bytes as they came: Ok when something was taken,
    // QueueEmpty when nothing was queued, NotRunning when the port is not open.
    [[nodiscard]] SerialResult TakeReceived(std::string& out);
    // Received data is handed over one way: the worker queues a block and sets the data event;
    // true when it was set within timeoutMs (it is consumed by the wait).
    bool WaitForData(int timeoutMs);
    // The device went away under the open port (hang-up, EIO, the card pulled): nothing more
    // will come. The data event is set when it is seen, so a waiter wakes at once.
    bool LineGone() const { return m_lineGone; }
    bool DataEventReady() const { return m_hDataEvent.Valid(); }
    [[nodiscard]] SerialResult SetHardwareFlowControl();
    // A burst is handed over once the line has been quiet this long (5 ms after Open).
    [[nodiscard]] SerialResult SetReadInterval(std::uint32_t ms);

    const std::string& DevicePath() const { return m_strDevicePath; }
    // A bare name becomes "/dev/NAME"; a path is used as it is.
    static std::string DevicePathFor(const std::string& portName);

    // The pause before the second open attempt (platform::PauseFor, so the windows' thread keeps
    // its events going): 5000 ms unless set otherwise (tests).
    static constexpr int kOpenRetryDelayMs = 5000;
    void SetOpenRetryDelay(int ms) { m_openRetryDelayMs = ms; }
    // Received bytes waiting beyond this are dropped, so a flooding device cannot exhaust memory.
    static constexpr std::size_t kMaxQueuedReceive = 1u << 20;

protected:
    std::string m_strDevicePath;

private:
    SerialResult OpenOnce();
    void WorkerMain();
    // Reads one burst: what is there now plus whatever follows within the read interval.
    // Returns the count, 0 when nothing was there, -1 when the device is gone or failed.
    long ReadBurst(std::uint8_t* buf, std::uint32_t capacity);
    void WriteBlock(const std::vector<std::uint8_t>& block);

    int m_hComm = -1;
    std::atomic<int> m_bWorkerRunning{0};
    std::atomic<bool> m_lineGone{false};
    termios m_dcb{};
    std::atomic<std::uint32_t> m_readIntervalMs{0};
    int m_openRetryDelayMs = kOpenRetryDelayMs;
    // The worker waits on the port and these two; Close sets the stop event and joins it.
    platform::Event m_hStopEvent{platform::Event::ResetMode::Manual};
    platform::Event m_hWriteEvent{platform::Event::ResetMode::Auto};
    platform::Event m_hDataEvent{platform::Event::ResetMode::Auto};
    std::thread m_worker;
    CChunkQueue m_recvQueue;
    CChunkQueue m_sendQueue;
    std::atomic<std::size_t> m_recvQueuedBytes{0};
    std::string m_lockFile;
};

}  // namespace cardlink
