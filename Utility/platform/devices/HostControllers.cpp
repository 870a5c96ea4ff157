#include "platform/devices/HostControllers.h"

#include "platform/devices/DeviceIds.h"

namespace platform {

namespace {

std::optional<std::uint16_t> Hex16(const std::string& text) {
    auto v = ParseHex(text, 4);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

// "VVVV:DDDD" of PCI_ID and PCI_SUBSYS_ID.
bool ParsePair(const std::string& text, std::uint16_t& a, std::uint16_t& b) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    auto x = Hex16(text.substr(0, colon));
    auto y = Hex16(text.substr(colon + 1));
    if (!x || !y) return false;
    a = *x;
    b = *y;
    return true;
}

}  // namespace

bool BuildUsbHostController(const UdevDevice& pci, DeviceInfo& out) {
    if (pci.subsystem != "pci") return false;
    auto classCode = ParseHex(pci.Property("PCI_CLASS"), 6);
    if (!classCode) classCode = ParseHex(pci.Attribute("class"), 6);
    if (!classCode || (*classCode >> 8) != 0x0C03) return false;
    std::uint16_t vendor, device, subVendor = 0, subDevice = 0;
    if (!ParsePair(pci.Property("PCI_ID"), vendor, device)) {
        auto v = Hex16(pci.Attribute("vendor"));
        auto d = Hex16(pci.Attribute("device"));
        if (!v || !d) return false;
        vendor = *v;
        device = *d;
    }
    if (!ParsePair(pci.Property("PCI_SUBSYS_ID"), subVendor, subDevice)) {
        subVendor = Hex16(pci.Attribute("subsystem_vendor")).value_or(0);
        subDevice = Hex16(pci.Attribute("subsystem_device")).value_or(0);
    }
    std::optional<std::uint8_t> revision;
    if (auto r = ParseHex(pci.Attribute("revision"), 2)) revision = static_cast<std::uint8_t>(*r);

    out = DeviceInfo();
    out.hardwareIds = PciHardwareIds(vendor, device, subVendor, subDevice, revision, *classCode);
    std::string slot = pci.Property("PCI_SLOT_NAME");
    if (slot.empty()) slot = pci.sysname;
    out.instanceId = out.hardwareIds.front() + "\\" + InstancePart(slot);
    out.removable = pci.Attribute("removable") == "removable";
    out.disableable = pci.HasAttribute("remove");
    out.sysPath = pci.syspath;
    return true;
}

bool ListUsbHostControllers(UdevSource& source, std::vector<DeviceInfo>& out) {
    std::vector<UdevDevice> pcis;
    if (!source.List("pci", pcis)) return false;
    for (const auto& pci : pcis) {
        DeviceInfo info;
        if (BuildUsbHostController(pci, info)) out.push_back(std::move(info));
    }
    return true;
}

}  // namespace platform
