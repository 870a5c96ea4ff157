#include "platform/ppp/RasDeviceNames.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/ppp/RasDevices.h"

namespace platform {
namespace {

// A port named through a link (the virtual card's --link) is the same port.
std::string Resolved(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

}  // namespace

std::string RasDeviceNameOfPort(const std::string& port) {
    std::vector<RasDevInfo> devices;
    if (port.empty() || RasEnumDevices(devices) != RasResult::Success) return {};
    const std::string real = Resolved(port);
    for (const auto& d : devices)
        if (d.portName == port || Resolved(d.portName) == real) return d.szDeviceName;
    return {};
}

std::string RasPortOfDevice(const std::string& deviceName) {
    // A device node names itself (an entry set up by hand for a modem without a name).
    if (deviceName.rfind("/dev/", 0) == 0) return deviceName;
    std::vector<RasDevInfo> devices;
    if (RasEnumDevices(devices) != RasResult::Success) return {};
    for (const auto& d : devices)
        if (d.szDeviceName == deviceName) return d.portName;
    return {};
}

}  // namespace platform
