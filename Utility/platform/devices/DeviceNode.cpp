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

CmResult EjectReal(const DeviceInfo& device) {
    int fd = ::open((device.sysPath + "/remove").c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return CmResult::AccessDenied;
        return Present(device) ? CmResult::Failure : CmResult::NoSuchDevnode;
    }
    ssize_t n;
    do {
        n = ::write(fd, "1", 1);
    } while (n < 0 && errno == EINTR);
    int err = errno;
    ::close(fd);
    if (n == 1) return CmResult::Success;
    return err == EACCES || err == EPERM ? CmResult::AccessDenied : CmResult::Failure;
}

// One request line to the announcing program, one answer line back: "OK ...", "VETO NAME", or
// "ERROR ..." (the control protocol of the virtual card).
EjectAnswer EjectVirtual(const DeviceInfo& device) {
    EjectAnswer answer;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (device.ejectChannel.size() >= sizeof addr.sun_path) return answer;
    std::memcpy(addr.sun_path, device.ejectChannel.c_str(), device.ejectChannel.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return answer;
    const char request[] = "eject\n";
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof request - 1)) {
        std::string line;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kEjectAnswerTimeoutMs);
        while (line.find('\n') == std::string::npos && line.size() < 512) {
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
            line.append(buf, static_cast<std::size_t>(n));
        }
        line = line.substr(0, line.find('\n'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "OK" || line.rfind("OK ", 0) == 0) {
            answer.result = CmResult::Success;
        } else if (line.rfind("VETO", 0) == 0) {
            answer.result = CmResult::RemoveVetoed;
            answer.vetoType = VetoType::Device;
            answer.vetoName = line.size() > 5 ? line.substr(5) : "?";
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace

NodeStatus GetDevNodeStatus(const DeviceInfo& device) {
    NodeStatus node;
    if (!Present(device)) {
        node.result = CmResult::NoSuchDevnode;
        return node;
    }
    node.status = kDnStarted;
    if (device.disableable) node.status |= kDnDisableable;
    if (device.removable) node.status |= kDnRemovable;
    return node;
}

EjectAnswer RequestDeviceEject(const DeviceInfo& device) {
    if (!Present(device)) return {CmResult::NoSuchDevnode, VetoType::Unknown, {}};
    if (!device.ejectChannel.empty()) return EjectVirtual(device);
    if (!device.deviceFile.empty()) return {};  // announced without a way to eject it: Failure
    return {EjectReal(device), VetoType::Unknown, {}};
}

}  // namespace platform
