#include "cardlink/CSerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <system_error>
#include <unistd.h>

#include "cardlink/PortLock.h"
#include "platform/process/Pause.h"

namespace cardlink {

namespace {

constexpr std::uint32_t kOpenReadInterval = 5;  // ms, until the engine sets its own
constexpr int kWriteStallMs = 1000;  // a write that makes no progress this long is dropped

// A pseudo-terminal has no modem lines and refuses their ioctls; that is no failure of ours.
bool DeviceCannotDoIt(int err) {
    return err == ENOTTY || err == EINVAL || err == ENOSYS;
}

// The request picks the direction, TIOCMBIS to raise and TIOCMBIC to lower; modem lines not named
// in the mask keep their state.
bool SetModemLines(int fd, unsigned long request, int lines) {
    if (::ioctl(fd, request, &lines) == 0) return true;
    return DeviceCannotDoIt(errno);
}

}  // namespace

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort() {
    (void)Close();  // nobody is left to tell
}

std::string CSerialPort::DevicePathFor(const std::string& portName) {
    if (!portName.empty() && portName[0] == '/') return portName;
    return "/dev/" + portName;
}

SerialResult CSerialPort::Open(const std::string& portName) {
    m_strDevicePath = DevicePathFor(portName);
    if (OpenOnce() == SerialResult::Ok) return SerialResult::Ok;
    (void)Close();  // what the failed attempt left, before the second
    platform::PauseFor(std::chrono::milliseconds(m_openRetryDelayMs));
    const SerialResult result = OpenOnce();
    if (result != SerialResult::Ok) (void)Close();  // the open's failure is the one to report
    return result;
}

SerialResult CSerialPort::ReopenOnce() {
    if (m_strDevicePath.empty()) return SerialResult::OpenFailed;
    const SerialResult result = OpenOnce();
    if (result != SerialResult::Ok) (void)Close();  // the open's failure is the one to report
    return result;
}

SerialResult CSerialPort::OpenOnce() {
    if (IsOpen()) return SerialResult::OpenFailed;
    m_lineGone = false;
    if (!m_hStopEvent.Valid() || !m_hWriteEvent.Valid() || !m_hDataEvent.Valid())
        return SerialResult::SetupFailed;
    m_hStopEvent.Reset();
    m_hWriteEvent.Reset();
    m_hDataEvent.Reset();
    m_recvQueue.Clear();
    m_sendQueue.Clear();
    m_recvQueuedBytes = 0;

    // No sharing: the UUCP lock for the other serial programs, TIOCEXCL for everyone else.
    if (AcquirePortLock(kPortLockDir, m_strDevicePath, m_lockFile) == PortLockStatus::Busy)
        return SerialResult::OpenFailed;
    m_hComm = ::open(m_strDevicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_hComm < 0) {
        ReleasePortLock(m_lockFile);
        m_lockFile.clear();
        return SerialResult::OpenFailed;
    }
    if (::ioctl(m_hComm, TIOCEXCL) != 0 && !DeviceCannotDoIt(errno))
        return SerialResult::OpenFailed;

    if (::tcflush(m_hComm, TCIOFLUSH) != 0) return SerialResult::SetupFailed;
    if (::tcgetattr(m_hComm, &m_dcb) != 0) return SerialResult::SetupFailed;
    ::cfmakeraw(&m_dcb);
    m_dcb.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
    m_dcb.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS | HUPCL;
    m_dcb.c_iflag &= ~(IXON | IXOFF | IXANY);
    m_dcb.c_cc[VMIN] = 0;
    m_dcb.c_cc[VTIME] = 0;
    if (::cfsetispeed(&m_dcb, B115200) != 0 || ::cfsetospeed(&m_dcb, B115200) != 0)
        return SerialResult::SetupFailed;
    if (::tcsetattr(m_hComm, TCSANOW, &m_dcb) != 0) return SerialResult::SetupFailed;

    m_readIntervalMs = kOpenReadInterval;
    // DTR and RTS up: the card's modem side is ready to talk.
    if (!SetModemLines(m_hComm, TIOCMBIS, TIOCM_DTR | TIOCM_RTS)) return SerialResult::SetupFailed;

    try {
        m_worker = std::thread([this] { WorkerMain(); });
    } catch (const std::system_error&) {
        (void)Close();  // the worker's failure is the one to report
        return SerialResult::SetupFailed;
    }
    m_bWorkerRunning = 1;
    return SerialResult::Ok;
}

SerialResult CSerialPort::Close() {
    SerialResult result = SerialResult::Ok;
    if (m_worker.joinable()) {
        // The worker waits on the stop event beside the port in every poll, and its writes give
        // up after a bounded stall, so it ends promptly; it is gone before the port is closed.
        m_hStopEvent.Set();
        m_worker.join();
        m_hStopEvent.Reset();
    }
    if (IsOpen()) {
        if (::tcflush(m_hComm, TCIOFLUSH) != 0) result = SerialResult::SetupFailed;
        if (m_bWorkerRunning) {
            m_sendQueue.Clear();
            m_recvQueue.Clear();
            m_recvQueuedBytes = 0;
        }
        if (!SetModemLines(m_hComm, TIOCMBIC, TIOCM_DTR)) result = SerialResult::SetupFailed;
        ::tcflush(m_hComm, TCIOFLUSH);
        ::ioctl(m_hComm, TIOCNXCL);
        if (::close(m_hComm) != 0) result = SerialResult::SetupFailed;
    }
    ReleasePortLock(m_lockFile);
    m_lockFile.clear();
    m_hComm = -1;
    m_bWorkerRunning = 0;
    m_lineGone = false;
    return result;
}

SerialResult CSerialPort::Write(std::uint32_t count, const void* bytes) {
    if (!IsOpen()) return SerialResult::OpenFailed;
    if (count == 0) return SerialResult::Ok;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    m_sendQueue.Push(std::vector<std::uint8_t>(p, p + count));
    m_hWriteEvent.Set();
    return SerialResult::Ok;
}

SerialResult CSerialPort::WriteString(const std::string& text) {
    return Write(static_cast<std::uint32_t>(std::strlen(text.c_str())), text.data());
}

SerialResult CSerialPort::ReadChunk(std::uint32_t capacity, std::uint32_t& count,
                                    std::uint8_t* bytes) {
    if (!m_bWorkerRunning) return SerialResult::NotRunning;
    auto block = m_recvQueue.Pop();
    if (!block) {
        count = 0;
        return SerialResult::QueueEmpty;
    }
    m_recvQueuedBytes -= block->size();
    count = static_cast<std::uint32_t>(std::min<std::size_t>(block->size(), capacity));
    std::memcpy(bytes, block->data(), count);
    return SerialResult::Ok;
}

SerialResult CSerialPort::ReadString(std::string& out, std::uint32_t capacity) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(capacity) + 1);
    std::uint32_t count = 0;
    const SerialResult result = ReadChunk(capacity, count, buf.data());
    if (result != SerialResult::Ok) return result;
    const char* text = reinterpret_cast<const char*>(buf.data());
    out.assign(text, ::strnlen(text, count));
    return SerialResult::Ok;
}

SerialResult CSerialPort::TakeReceived(std::string& out) {
    if (!m_bWorkerRunning) return SerialResult::NotRunning;
    bool took = false;
    while (auto block = m_recvQueue.Pop()) {
        m_recvQueuedBytes -= block->size();
        out.append(block->begin(), block->end());
        took = true;
    }
    return took ? SerialResult::Ok : SerialResult::QueueEmpty;
}

// The event resets itself and does not count: three blocks queued before the wait give one true.
// After a true result the caller should empty the queue, or blocks may sit there until more data
// arrives.
bool CSerialPort::WaitForData(int timeoutMs) {
    return m_hDataEvent.Wait(timeoutMs);
}

SerialResult CSerialPort::SetHardwareFlowControl() {
    if (!IsOpen()) return SerialResult::Ok;
    termios tio{};
    if (::tcgetattr(m_hComm, &tio) != 0) return SerialResult::SetupFailed;
    tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (::tcsetattr(m_hComm, TCSANOW, &tio) != 0) return SerialResult::SetupFailed;
    m_dcb = tio;
    if (!SetModemLines(m_hComm, TIOCMBIS, TIOCM_DTR)) return SerialResult::SetupFailed;
    return SerialResult::Ok;
}

SerialResult CSerialPort::SetReadInterval(std::uint32_t ms) {
    if (!IsOpen()) return SerialResult::SetupFailed;
    m_readIntervalMs = ms;
    return SerialResult::Ok;
}

long CSerialPort::ReadBurst(std::uint8_t* buf, std::uint32_t capacity) {
    std::uint32_t total = 0;
    for (;;) {
        const ssize_t n = ::read(m_hComm, buf + total, capacity - total);
        if (n > 0) {
            total += static_cast<std::uint32_t>(n);
            if (total == capacity) return total;
        } else if (n == 0) {
            return total ? static_cast<long>(total) : -1;  // end of file: the device hung up
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN) {
            // Bytes already collected are handed over first; a device that is gone fails again on
            // the next call, which then returns -1.
            return total ? static_cast<long>(total) : -1;  // EIO: the device is gone
        }
        if (total == 0) return 0;
        // Collect until the line has been quiet for the read interval.
        pollfd p{m_hComm, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(m_readIntervalMs.load()));
        if (ready <= 0 || !(p.revents & POLLIN)) return total;
    }
}

// The driver may accept only part of a block. Of 100 bytes it may take 60 and then answer EAGAIN;
// the loop waits until the port is writable and goes on at offset 60. The stall time starts anew
// with each wait, so a slow but moving write is not cut off.
void CSerialPort::WriteBlock(const std::vector<std::uint8_t>& block) {
    std::size_t done = 0;
    while (done < block.size()) {
        const ssize_t n = ::write(m_hComm, block.data() + done, block.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return;  // refused: the rest of the block is dropped
        pollfd fds[2] = {{m_hComm, POLLOUT, 0}, {m_hStopEvent.fd(), POLLIN, 0}};
        // Polling does not consume the stop event, so WorkerMain still sees it on its next pass
        // and ends.
        if (::poll(fds, 2, kWriteStallMs) <= 0 || (fds[1].revents & POLLIN) ||
            !(fds[0].revents & POLLOUT))
            return;
    }
}

void CSerialPort::WorkerMain() {
    // The quiet interval that ends a burst is a 1 ms wait; the default timer slack would
    // stretch every answer by up to 50 us more.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::vector<std::uint8_t> buf(kMaxBlock);
    for (;;) {
        pollfd fds[3] = {
            {m_hComm, POLLIN, 0}, {m_hWriteEvent.fd(), POLLIN, 0}, {m_hStopEvent.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 3, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[2].revents & POLLIN) {
            ::tcflush(m_hComm, TCIOFLUSH);
            break;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            const long n = ReadBurst(buf.data(), kMaxBlock);
            if (n < 0) {
                // The card was pulled or the line hung up: no data from now on, and whoever
                // waits for an answer learns it now rather than at its time-out.
                m_lineGone = true;
                m_hDataEvent.Set();
                break;
            }
            if (n > 0) {
                if (m_recvQueuedBytes + static_cast<std::size_t>(n) <= kMaxQueuedReceive) {
                    m_recvQueuedBytes += static_cast<std::size_t>(n);
                    m_recvQueue.Push(std::vector<std::uint8_t>(buf.begin(), buf.begin() + n));
                }
                m_hDataEvent.Set();
            }
        }
        if ((fds[1].revents & POLLIN) && m_hWriteEvent.TryAcquire()) {
            if (auto block = m_sendQueue.Pop()) WriteBlock(*block);
            // One block a pass; the next on a later pass.
            if (m_sendQueue.Size() > 0) m_hWriteEvent.Set();
        }
    }
}

}  // namespace cardlink
