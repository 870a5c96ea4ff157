#include "platform/RasDevices.h"

#include <string_view>

#include "platform/AsciiCase.h"
#include "platform/RasResults.h"

#if __has_include("platform/Devices.h")
#include "platform/Devices.h"
#define ZR5KA_HAVE_DEVICES_LAYER 1
#endif

namespace platform {

#ifdef ZR5KA_HAVE_DEVICES_LAYER
namespace {

struct KnownModem {
    std::string_view hardwareId;  // compared without regard to case
    std::string_view modemName;
};

// Cards whose modem name the devices layer may not know (no name from the system for them).
constexpr KnownModem kKnownModems[] = {
    {"USB\\Vid_1e0e&Pid_9001&MI_00", "VOLANTE ZR5KA Modem"},
    {"USB\\Vid_05c6&Pid_3100", "Qualcomm USB CDC Modem 3100"},
    {"USB\\Vid_05c6&Pid_3197&MI_00", "Qualcomm USB Modem 3197"},
};

std::string ModemNameOf(const DeviceInfo& port) {
    if (!port.modemName.empty()) return port.modemName;
    for (const auto& id : port.hardwareIds)
        for (const auto& known : kKnownModems)
            if (EqualsNoCase(id, known.hardwareId)) return std::string(known.modemName);
    return "Modem on " + port.portName;
}

}  // namespace

std::vector<RasDevInfo> RasDevicesOfModemPorts(const std::vector<DeviceInfo>& ports) {
    std::vector<RasDevInfo> out;
    for (const auto& port : ports) out.push_back({"modem", ModemNameOf(port), port.portName});
    return out;
}

int RasEnumDevices(std::vector<RasDevInfo>& devices) {
    devices.clear();
    std::vector<DeviceInfo> ports;
    if (!EnumerateModemPorts(ports)) return kRasDeviceListUnavailable;
    devices = RasDevicesOfModemPorts(ports);
    return kRasSuccess;
}
#else
// Without the devices layer there is no device list.
int RasEnumDevices(std::vector<RasDevInfo>& devices) {
    devices.clear();
    return kRasDeviceListUnavailable;
}
#endif

}  // namespace platform
