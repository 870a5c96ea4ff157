// Node status and eject requests of the devices in Devices.h.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/devices/Devices.h"

namespace platform {

namespace {

// An announcing program answers once its port is closed and its file is gone; a bound keeps
// a program that hangs from blocking the caller for ever.
constexpr int kEjectAnswerTimeoutMs = 15000;

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

bool Present(const DeviceInfo& device) {
    if (!device.deviceFile.empty()) return Exists(device.deviceFile);
    return !device.sysPath.empty() && Exists(device.sysPath);
}

int EjectReal(const DeviceInfo& device) {
    int fd = ::open((device.sysPath + "/remove").c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return kCrAccessDenied;
        return Present(device) ? kCrFailure : kCrNoSuchDevnode;
    }
    ssize_t n;
    do {
        n = ::write(fd, "1", 1);
    } while (n < 0 && errno == EINTR);
    int err = errno;
    ::close(fd);
    if (n == 1) return kCrSuccess;
    return err == EACCES || err == EPERM ? kCrAccessDenied : kCrFailure;
}

// One request line to the announcing program, one answer line back: "OK ...", "VETO NAME", or
// "ERROR ..." (the control protocol of the virtual card).
int EjectVirtual(const DeviceInfo& device, int& vetoType, std::string& vetoName) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (device.ejectChannel.size() >= sizeof addr.sun_path) return kCrFailure;
    std::memcpy(addr.sun_path, device.ejectChannel.c_str(), device.ejectChannel.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return kCrFailure;
    int result = kCrFailure;
    const char request[] = "eject\n";
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof request - 1)) {
        std::string answer;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kEjectAnswerTimeoutMs);
        while (answer.find('\n') == std::string::npos && answer.size() < 512) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
            if (left <= 0) break;
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, static_cast<int>(left));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            char buf[256];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            answer.append(buf, static_cast<std::size_t>(n));
        }
        answer = answer.substr(0, answer.find('\n'));
        if (!answer.empty() && answer.back() == '\r') answer.pop_back();
        if (answer == "OK" || answer.rfind("OK ", 0) == 0) {
            result = kCrSuccess;
        } else if (answer.rfind("VETO", 0) == 0) {
            result = kCrRemoveVetoed;
            vetoType = kPnpVetoDevice;
            vetoName = answer.size() > 5 ? answer.substr(5) : "?";
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

int GetDevNodeStatus(const DeviceInfo& device, std::uint32_t& status, std::uint32_t& problem) {
    status = 0;
    problem = 0;
    if (!Present(device)) return kCrNoSuchDevnode;
    status = kDnStarted;
    if (device.disableable) status |= kDnDisableable;
    if (device.removable) status |= kDnRemovable;
    return kCrSuccess;
}

int RequestDeviceEject(const DeviceInfo& device, int& vetoType, std::string& vetoName) {
    vetoType = kPnpVetoTypeUnknown;
    vetoName.clear();
    if (!Present(device)) return kCrNoSuchDevnode;
    if (!device.ejectChannel.empty()) return EjectVirtual(device, vetoType, vetoName);
    if (!device.deviceFile.empty()) return kCrFailure;  // announced without a way to eject it
    return EjectReal(device);
}

}  // namespace platform
