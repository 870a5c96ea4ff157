#include "platform/devices/DeviceEventTracker.h"

#include "platform/devices/ModemPorts.h"

namespace platform {

namespace {

// Of two files announcing one interface, the first in name order counts.
std::map<std::string, PortStamp> VirtualPorts(const std::vector<VirtualDevice>& devices) {
    std::map<std::string, PortStamp> ports;
    for (const auto& d : devices) ports.emplace(ModemInterfaceName(d.modem.instanceId), d.port);
    return ports;
}

}  // namespace

void DeviceEventTracker::SeedReal(UdevSource& source) {
    real_.clear();
    std::vector<UdevDevice> ttys;
    if (!source.List("tty", ttys)) return;
    for (const auto& tty : ttys) {
        DeviceInfo info;
        if (BuildModemPort(source, tty, info))
            real_[tty.syspath] = ModemInterfaceName(info.instanceId);
    }
}

void DeviceEventTracker::SeedVirtual(const std::vector<VirtualDevice>& devices) {
    virtual_ = VirtualPorts(devices);
}

void DeviceEventTracker::OnUdevEvent(UdevSource& source, std::string_view action,
                                     const UdevDevice& tty, std::vector<DeviceEvent>& out) {
    if (action == "add") {
        DeviceInfo info;
        if (real_.count(tty.syspath) || !BuildModemPort(source, tty, info)) return;
        const std::string name = ModemInterfaceName(info.instanceId);
        real_[tty.syspath] = name;
        out.push_back({kDbtDeviceArrival, name});
    } else if (action == "remove") {
        auto it = real_.find(tty.syspath);
        if (it == real_.end()) return;
        out.push_back({kDbtDeviceRemoveComplete, it->second});
        real_.erase(it);
    }
}

void DeviceEventTracker::OnVirtualScan(const std::vector<VirtualDevice>& devices,
                                       std::vector<DeviceEvent>& out) {
    std::map<std::string, PortStamp> now = VirtualPorts(devices);
    auto same = [](const std::map<std::string, PortStamp>& in, const auto& entry) {
        auto it = in.find(entry.first);
        return it != in.end() && it->second == entry.second;
    };
    for (const auto& entry : virtual_)
        if (!same(now, entry)) out.push_back({kDbtDeviceRemoveComplete, entry.first});
    for (const auto& entry : now)
        if (!same(virtual_, entry)) out.push_back({kDbtDeviceArrival, entry.first});
    virtual_ = std::move(now);
}

}  // namespace platform
