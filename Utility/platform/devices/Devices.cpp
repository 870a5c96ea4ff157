#include "platform/devices/Devices.h"

#include "platform/devices/HostControllers.h"
#include "platform/devices/ModemPorts.h"
#include "platform/devices/DeviceSources.h"
#include "platform/devices/VirtualDevices.h"

namespace platform {

namespace {

template <class ListReal, class TakeVirtual>
bool Enumerate(UdevSource* udev, const std::string& folder, std::vector<DeviceInfo>& out,
               ListReal listReal, TakeVirtual takeVirtual) {
    out.clear();
    bool realOk = udev && listReal(*udev, out);
    std::vector<VirtualDevice> virtuals;
    bool virtualOk = ReadVirtualDevices(folder, virtuals);
    for (auto& v : virtuals) takeVirtual(v, out);
    return realOk || virtualOk;
}

}  // namespace

bool EnumerateModemPortsFrom(UdevSource* udev, const std::string& virtualFolder,
                             std::vector<DeviceInfo>& out) {
    return Enumerate(udev, virtualFolder, out, ListModemPorts,
                     [](VirtualDevice& v, std::vector<DeviceInfo>& list) {
                         list.push_back(std::move(v.modem));
                     });
}

bool EnumerateUsbHostControllersFrom(UdevSource* udev, const std::string& virtualFolder,
                                     std::vector<DeviceInfo>& out) {
    return Enumerate(udev, virtualFolder, out, ListUsbHostControllers,
                     [](VirtualDevice& v, std::vector<DeviceInfo>& list) {
                         if (v.hasController) list.push_back(std::move(v.controller));
                     });
}

bool EnumerateModemPorts(std::vector<DeviceInfo>& out) {
    auto udev = MakeSystemUdevSource();
    return EnumerateModemPortsFrom(udev.get(), VirtualDeviceFolder(), out);
}

bool EnumerateUsbHostControllers(std::vector<DeviceInfo>& out) {
    auto udev = MakeSystemUdevSource();
    return EnumerateUsbHostControllersFrom(udev.get(), VirtualDeviceFolder(), out);
}

std::string ModemInterfaceName(const std::string& instanceId) {
    std::string name = "\\\\?\\";
    for (char c : instanceId) name += c == '\\' ? '#' : c;
    return name + "#" + kModemInterfaceClassGuid;
}

}  // namespace platform
