#include "platform/RasDeviceNames.h"

#include <vector>

#include "platform/RasDevices.h"

namespace platform {

std::string RasDeviceNameOfPort(const std::string& port) {
    std::vector<RasDevInfo> devices;
    if (port.empty() || RasEnumDevices(devices) != 0) return {};
    for (const auto& d : devices)
        if (d.portName == port) return d.szDeviceName;
    return {};
}

std::string RasPortOfDevice(const std::string& deviceName) {
    // A device node names itself (an entry set up by hand for a modem without a name).
    if (deviceName.rfind("/dev/", 0) == 0) return deviceName;
    std::vector<RasDevInfo> devices;
    if (RasEnumDevices(devices) != 0) return {};
    for (const auto& d : devices)
        if (d.szDeviceName == deviceName) return d.portName;
    return {};
}

}  // namespace platform
