#pragma once
// The remote access layer's device list: every modem port the devices layer knows, as a RAS
// device of type "modem" named by its modem name.
#include <string>
#include <vector>

#include "platform/ppp/RasResults.h"

namespace platform {

struct DeviceInfo;

struct RasDevInfo {
    std::string szDeviceType;  // "modem"
    std::string szDeviceName;  // e.g. "VOLANTE ZR5KA Modem"
    std::string portName;      // the device node the modem answers on, e.g. "/dev/ttyUSB0"
    bool operator==(const RasDevInfo&) const = default;
};

// Success with the list (possibly empty), or DeviceDoesNotExist when the devices layer cannot
// list the ports.
[[nodiscard]] RasResult RasEnumDevices(std::vector<RasDevInfo>& devices);

// The RAS devices of a list of modem ports, in the same order.
std::vector<RasDevInfo> RasDevicesOfModemPorts(const std::vector<DeviceInfo>& ports);

}  // namespace platform
