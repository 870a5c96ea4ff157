#pragma once
// The remote access layer's device list: every modem port the devices layer knows, as a RAS
// device of type "modem" named by its modem name.
#include <string>
#include <vector>

namespace platform {

struct DeviceInfo;

struct RasDevInfo {
    std::string szDeviceType;  // "modem"
    std::string szDeviceName;  // e.g. "VOLANTE ZR5KA Modem"
    std::string portName;      // the device node the modem answers on, e.g. "/dev/ttyUSB0"
    bool operator==(const RasDevInfo&) const = default;
};

inline constexpr int kRasDeviceListUnavailable = 608;  // ERROR_DEVICE_DOES_NOT_EXIST

// 0 with the list (possibly empty), or 608 when the devices layer cannot list the ports.
int RasEnumDevices(std::vector<RasDevInfo>& devices);

// The RAS devices of a list of modem ports, in the same order.
std::vector<RasDevInfo> RasDevicesOfModemPorts(const std::vector<DeviceInfo>& ports);

}  // namespace platform
