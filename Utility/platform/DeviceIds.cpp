#include "platform/DeviceIds.h"

#include <cstdio>

#include "platform/ModemNames.h"

namespace platform {

namespace {

std::string Hex(unsigned value, int digits, bool upper) {
    char buf[16];
    std::snprintf(buf, sizeof buf, upper ? "%0*X" : "%0*x", digits, value);
    return buf;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> ParseDecimal(std::string_view s) {
    s = Trim(s);
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Characters an instance part may hold: no separators of the interface name ('#', '\').
std::string InstancePart(std::string_view s) {
    std::string out;
    for (char c : s) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '&';
        // The replacement works byte by byte, so a character of two UTF-8 bytes becomes two
        // underscores, and different inputs can end up as the same part.
        out += keep ? c : '_';
    }
    return out.empty() ? "0" : out;
}

std::string ParentPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// "vvvv/pppp/rrrr" of a USB device's PRODUCT property, each part hexadecimal without padding.
bool ParseUsbProduct(const std::string& product, std::uint16_t& vendor, std::uint16_t& id,
                     std::optional<std::uint16_t>& revision) {
    auto first = product.find('/');
    if (first == std::string::npos) return false;
    auto second = product.find('/', first + 1);
    auto v = ParseHex(std::string_view(product).substr(0, first), 4);
    auto p = ParseHex(
        std::string_view(product).substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
        4);
    if (!v || !p) return false;
    vendor = static_cast<std::uint16_t>(*v);
    id = static_cast<std::uint16_t>(*p);
    if (second != std::string::npos)
        if (auto r = ParseHex(std::string_view(product).substr(second + 1), 4))
            revision = static_cast<std::uint16_t>(*r);
    return true;
}

bool UsbNumbers(const UdevDevice& tty, const UdevDevice& dev, std::uint16_t& vendor,
                std::uint16_t& product, std::optional<std::uint16_t>& revision) {
    for (const UdevDevice* rec : {&tty, &dev}) {
        auto v = ParseHex(rec->Property("ID_VENDOR_ID"), 4);
        auto p = ParseHex(rec->Property("ID_MODEL_ID"), 4);
        if (v && p) {
            vendor = static_cast<std::uint16_t>(*v);
            product = static_cast<std::uint16_t>(*p);
            if (auto r = ParseHex(rec->Property("ID_REVISION"), 4))
                revision = static_cast<std::uint16_t>(*r);
            else if (auto b = ParseHex(dev.Attribute("bcdDevice"), 4))
                revision = static_cast<std::uint16_t>(*b);
            return true;
        }
    }
    if (ParseUsbProduct(dev.Property("PRODUCT"), vendor, product, revision)) return true;
    auto v = ParseHex(dev.Attribute("idVendor"), 4);
    auto p = ParseHex(dev.Attribute("idProduct"), 4);
    if (!v || !p) return false;
    vendor = static_cast<std::uint16_t>(*v);
    product = static_cast<std::uint16_t>(*p);
    if (auto b = ParseHex(dev.Attribute("bcdDevice"), 4)) revision = static_cast<std::uint16_t>(*b);
    return true;
}

std::optional<int> InterfaceNumber(const UdevDevice& tty, const UdevDevice& iface) {
    if (auto n = ParseHex(tty.Property("ID_USB_INTERFACE_NUM"), 2)) return static_cast<int>(*n);
    if (auto n = ParseHex(iface.Attribute("bInterfaceNumber"), 2)) return static_cast<int>(*n);
    const std::string modalias = iface.Property("MODALIAS");
    auto in = modalias.rfind("in");
    if (in != std::string::npos)
        if (auto n = ParseHex(std::string_view(modalias).substr(in + 2), 2))
            return static_cast<int>(*n);
    auto dot = iface.sysname.find_last_of('.');
    if (dot != std::string::npos)
        if (auto n = ParseDecimal(std::string_view(iface.sysname).substr(dot + 1))) return *n;
    return std::nullopt;
}

// Number of interfaces of the device's configuration, when known.
std::optional<int> InterfaceCount(const UdevDevice& tty, const UdevDevice& dev) {
    if (auto n = ParseDecimal(dev.Attribute("bNumInterfaces"))) return *n;
    // udev's ":020201:0a0000:" lists one class triple per interface.
    const std::string list = tty.Property("ID_USB_INTERFACES");
    if (list.size() >= 2 && list.front() == ':' && list.back() == ':') {
        int count = 0;
        for (char c : list) count += c == ':';
        return count - 1;
    }
    return std::nullopt;
}

// The system serves a device with several interfaces as a composite device (one device node per
// interface) unless its class is set at device level, as for a CDC modem (class 02).
bool IsComposite(const UdevDevice& tty, const UdevDevice& dev) {
    auto count = InterfaceCount(tty, dev);
    if (count && *count <= 1) return false;
    std::optional<std::uint32_t> deviceClass;
    const std::string type = dev.Property("TYPE");  // "class/subclass/protocol", decimal
    if (auto slash = type.find('/'); slash != std::string::npos) {
        if (auto c = ParseDecimal(std::string_view(type).substr(0, slash)))
            deviceClass = static_cast<std::uint32_t>(*c);
    }
    if (!deviceClass) deviceClass = ParseHex(dev.Attribute("bDeviceClass"), 2);
    return !deviceClass || *deviceClass == 0x00 || *deviceClass == 0xEF;
}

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

std::optional<std::uint32_t> ParseHex(std::string_view text, std::size_t maxDigits) {
    text = Trim(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

std::vector<std::string> UsbHardwareIds(std::uint16_t vendor, std::uint16_t product,
                                        std::optional<std::uint16_t> revision,
                                        std::optional<int> interfaceNumber) {
    const std::string base = "USB\\Vid_" + Hex(vendor, 4, false) + "&Pid_" + Hex(product, 4, false);
    const std::string mi =
        interfaceNumber ? "&MI_" + Hex(static_cast<unsigned>(*interfaceNumber), 2, false) : "";
    std::vector<std::string> ids;
    if (revision) ids.push_back(base + "&Rev_" + Hex(*revision, 4, false) + mi);
    ids.push_back(base + mi);
    return ids;
}

std::string UsbInstanceId(std::uint16_t vendor, std::uint16_t product,
                          std::optional<int> interfaceNumber, std::string_view instance) {
    std::string id = "USB\\VID_" + Hex(vendor, 4, true) + "&PID_" + Hex(product, 4, true);
    if (interfaceNumber) id += "&MI_" + Hex(static_cast<unsigned>(*interfaceNumber), 2, true);
    return id + "\\" + InstancePart(instance);
}

std::string PciSubsystemText(std::uint16_t subsystemVendor, std::uint16_t subsystemDevice) {
    return Hex(subsystemDevice, 4, true) + Hex(subsystemVendor, 4, true);
}

std::vector<std::string> PciHardwareIds(std::uint16_t vendor, std::uint16_t device,
                                        std::uint16_t subsystemVendor,
                                        std::uint16_t subsystemDevice,
                                        std::optional<std::uint8_t> revision,
                                        std::uint32_t classCode) {
    const std::string base = "PCI\\VEN_" + Hex(vendor, 4, true) + "&DEV_" + Hex(device, 4, true);
    const std::string subsys =
        base + "&SUBSYS_" + PciSubsystemText(subsystemVendor, subsystemDevice);
    std::vector<std::string> ids;
    if (revision) ids.push_back(subsys + "&REV_" + Hex(*revision, 2, true));
    ids.push_back(subsys);
    ids.push_back(base + "&CC_" + Hex(classCode & 0xFFFFFF, 6, true));
    ids.push_back(base + "&CC_" + Hex((classCode >> 8) & 0xFFFF, 4, true));
    return ids;
}

bool BuildModemPort(UdevSource& source, const UdevDevice& tty, DeviceInfo& out) {
    if (tty.subsystem != "tty") return false;
    // Consoles, pseudo-terminals and the like have no parent device at all.
    if (tty.syspath.rfind("/sys/devices/virtual/", 0) == 0) return false;
    std::optional<UdevDevice> iface, dev;
    for (std::string p = ParentPath(tty.syspath); p.size() > 4; p = ParentPath(p)) {
        UdevDevice rec;
        if (!source.Get(p, rec) || rec.subsystem != "usb") continue;
        if (rec.devtype == "usb_interface" && !iface)
            iface = std::move(rec);
        else if (rec.devtype == "usb_device") {
            dev = std::move(rec);
            break;
        }
    }
    if (!dev) return false;
    std::uint16_t vendor = 0, product = 0;
    std::optional<std::uint16_t> revision;
    if (!UsbNumbers(tty, *dev, vendor, product, revision)) return false;

    std::optional<int> number;
    if (iface && IsComposite(tty, *dev)) {
        number = InterfaceNumber(tty, *iface);
        if (!number) return false;
    }
    out = DeviceInfo();
    out.hardwareIds = UsbHardwareIds(vendor, product, revision, number);
    std::string instance;
    if (number) {
        instance = InstancePart(dev->sysname) + "&" + Hex(static_cast<unsigned>(*number), 4, true);
    } else {
        std::string serial = tty.Property("ID_SERIAL_SHORT");
        if (serial.empty()) serial = dev->Attribute("serial");
        instance = !serial.empty() && serial.size() <= 64 && InstancePart(serial) == serial
                       ? serial
                       : InstancePart(dev->sysname);
    }
    out.instanceId = UsbInstanceId(vendor, product, number, instance);
    out.portName = tty.devnode;
    if (out.portName.empty() && !tty.Property("DEVNAME").empty()) {
        const std::string name = tty.Property("DEVNAME");
        out.portName = name[0] == '/' ? name : "/dev/" + name;
    }
    out.modemName = KnownModemName(vendor, product);
    if (out.modemName.empty()) out.modemName = ModemNameFromRecord(tty, *dev);
    out.removable = dev->Attribute("removable") == "removable";
    out.disableable = dev->HasAttribute("remove");
    out.sysPath = dev->syspath;
    return true;
}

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

bool ListModemPorts(UdevSource& source, std::vector<DeviceInfo>& out) {
    std::vector<UdevDevice> ttys;
    if (!source.List("tty", ttys)) return false;
    for (const auto& tty : ttys) {
        DeviceInfo info;
        if (BuildModemPort(source, tty, info)) out.push_back(std::move(info));
    }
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
