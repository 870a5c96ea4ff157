#include "platform/devices/ModemPorts.h"

#include "platform/devices/DeviceIds.h"
#include "platform/devices/ModemNames.h"

namespace platform {

namespace {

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

}  // namespace

bool BuildModemPort(UdevSource& source, const UdevDevice& tty, DeviceInfo& out) {
    if (tty.subsystem != "tty") return false;
    // Consoles, pseudo-terminals and the like have no parent device at all.
    if (tty.syspath.rfind("/sys/devices/virtual/", 0) == 0) return false;
    std::optional<UdevDevice> iface, dev;
    // sysfs device trees are a dozen levels deep; a deeper path is not one of them.
    int levels = 0;
    for (std::string p = ParentPath(tty.syspath); p.size() > 4 && levels < 64;
         p = ParentPath(p), ++levels) {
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
        instance =
            InstancePart(dev->sysname) + "&" + HexText(static_cast<unsigned>(*number), 4, true);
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

bool ListModemPorts(UdevSource& source, std::vector<DeviceInfo>& out) {
    std::vector<UdevDevice> ttys;
    if (!source.List("tty", ttys)) return false;
    for (const auto& tty : ttys) {
        DeviceInfo info;
        if (BuildModemPort(source, tty, info)) out.push_back(std::move(info));
    }
    return true;
}

}  // namespace platform
