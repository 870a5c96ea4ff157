#include "platform/devices/UdevRecord.h"

#include "platform/base/Trim.h"

namespace platform {

std::string UdevDevice::Property(std::string_view key) const {
    auto it = properties.find(key);
    return it == properties.end() ? std::string() : it->second;
}

std::string UdevDevice::Attribute(std::string_view key) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

const std::vector<std::string>& UdevAttributesOfInterest() {
    static const std::vector<std::string> names = {
        "idVendor",         "idProduct", "bDeviceClass", "bcdDevice",        "bNumInterfaces",
        "bInterfaceNumber", "serial",    "removable",    "manufacturer",     "product",
        "vendor",           "device",    "class",        "subsystem_vendor", "subsystem_device",
        "revision",         "remove",
    };
    return names;
}

void RecordedUdevSource::Add(UdevDevice device) {
    std::string key = device.syspath;
    devices_[key] = std::move(device);
}

bool RecordedUdevSource::List(const std::string& subsystem, std::vector<UdevDevice>& out) {
    out.clear();
    if (listFails_) return false;
    for (const auto& [path, device] : devices_)
        if (device.subsystem == subsystem) out.push_back(device);
    return true;
}

bool RecordedUdevSource::Get(const std::string& syspath, UdevDevice& out) {
    auto it = devices_.find(syspath);
    if (it == devices_.end()) return false;
    out = it->second;
    return true;
}

namespace {

std::string_view Trimmed(std::string_view s) {
    return TrimEnd(s, "\r ");
}

bool SplitKeyValue(std::string_view s, std::string& key, std::string& value) {
    auto eq = s.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    key.assign(s.substr(0, eq));
    value.assign(s.substr(eq + 1));
    return true;
}

bool FinishRecord(UdevDevice& d, bool open, std::vector<UdevDevice>& out) {
    if (!open) return true;
    if (d.syspath.empty()) return false;
    if (d.subsystem.empty()) d.subsystem = d.Property("SUBSYSTEM");
    if (d.devtype.empty()) d.devtype = d.Property("DEVTYPE");
    if (d.sysname.empty()) d.sysname = d.syspath.substr(d.syspath.find_last_of('/') + 1);
    if (d.devnode.empty() && !d.Property("DEVNAME").empty()) {
        std::string name = d.Property("DEVNAME");
        d.devnode = name[0] == '/' ? name : "/dev/" + name;
    }
    out.push_back(std::move(d));
    d = UdevDevice();
    return true;
}

}  // namespace

bool ParseUdevExport(std::string_view text, std::vector<UdevDevice>& out) {
    out.clear();
    UdevDevice current;
    bool open = false;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty()) {
            if (!FinishRecord(current, open, out)) return false;
            open = false;
            continue;
        }
        if (line.size() < 3 || line[1] != ':' || line[2] != ' ') continue;
        open = true;
        std::string_view rest = line.substr(3);
        std::string key, value;
        switch (line[0]) {
            case 'P':
                current.syspath = "/sys" + std::string(rest);
                break;
            case 'N':
                current.devnode = "/dev/" + std::string(rest);
                break;
            case 'M':
                current.sysname.assign(rest);
                break;
            case 'U':
                current.subsystem.assign(rest);
                break;
            case 'T':
                current.devtype.assign(rest);
                break;
            case 'E':
                if (SplitKeyValue(rest, key, value)) current.properties[key] = value;
                break;
            case 'A':
                if (SplitKeyValue(rest, key, value)) current.attributes[key] = value;
                break;
            default:
                break;
        }
    }
    return FinishRecord(current, open, out);
}

}  // namespace platform
