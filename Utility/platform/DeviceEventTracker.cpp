#include "platform/DeviceEventTracker.h"

#include "platform/ModemPorts.h"

namespace platform {

namespace {

std::set<std::string> VirtualNames(const std::vector<VirtualDevice>& devices) {
    std::set<std::string> names;
    for (const auto& d : devices) names.insert(ModemInterfaceName(d.modem.instanceId));
    return names;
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
    virtual_ = VirtualNames(devices);
}

void DeviceEventTracker::OnUdevEvent(UdevSource& source, std::string_view action,
                                     const UdevDevice& tty, std::vector<DeviceEvent>& out) {
    if (action == "add") {
        DeviceInfo info;
        // A port that was seeded and is then announced by a pending "add" gives no second arrival.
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
    std::set<std::string> now = VirtualNames(devices);
    for (const auto& name : virtual_)
        if (!now.count(name)) out.push_back({kDbtDeviceRemoveComplete, name});
    for (const auto& name : now)
        if (!virtual_.count(name)) out.push_back({kDbtDeviceArrival, name});
    virtual_ = std::move(now);
}

}  // namespace platform
