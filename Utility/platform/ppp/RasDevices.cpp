#include "platform/ppp/RasDevices.h"

#include "platform/devices/Devices.h"
#include "platform/ppp/RasResults.h"

namespace platform {

std::vector<RasDevInfo> RasDevicesOfModemPorts(const std::vector<DeviceInfo>& ports) {
    std::vector<RasDevInfo> out;
    for (const auto& port : ports) {
        // The devices layer names every modem it knows; a nameless port still shows as a modem.
        std::string name = port.modemName.empty() ? "Modem on " + port.portName : port.modemName;
        out.push_back({"modem", std::move(name), port.portName});
    }
    return out;
}

RasResult RasEnumDevices(std::vector<RasDevInfo>& devices) {
    devices.clear();
    std::vector<DeviceInfo> ports;
    if (!EnumerateModemPorts(ports)) return RasResult::DeviceDoesNotExist;
    devices = RasDevicesOfModemPorts(ports);
    return RasResult::Success;
}

}  // namespace platform
