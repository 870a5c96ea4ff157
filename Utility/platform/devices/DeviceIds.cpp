#include "platform/devices/DeviceIds.h"

#include <cstdio>

#include "platform/base/Trim.h"

namespace platform {

namespace {

// Blanks before, blanks and a line break after (a value read from a file).
std::string_view TrimValue(std::string_view s) {
    return TrimStart(TrimEnd(s, " \t\n"));
}

}  // namespace

std::string HexText(unsigned value, int digits, bool upper) {
    char buf[16];
    std::snprintf(buf, sizeof buf, upper ? "%0*X" : "%0*x", digits, value);
    return buf;
}

std::optional<int> ParseDecimal(std::string_view s) {
    s = TrimValue(s);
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
        out += keep ? c : '_';
    }
    return out.empty() ? "0" : out;
}

std::optional<std::uint32_t> ParseHex(std::string_view text, std::size_t maxDigits) {
    text = TrimValue(text);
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
    const std::string base =
        "USB\\Vid_" + HexText(vendor, 4, false) + "&Pid_" + HexText(product, 4, false);
    const std::string mi =
        interfaceNumber ? "&MI_" + HexText(static_cast<unsigned>(*interfaceNumber), 2, false) : "";
    std::vector<std::string> ids;
    if (revision) ids.push_back(base + "&Rev_" + HexText(*revision, 4, false) + mi);
    ids.push_back(base + mi);
    return ids;
}

std::string UsbInstanceId(std::uint16_t vendor, std::uint16_t product,
                          std::optional<int> interfaceNumber, std::string_view instance) {
    std::string id = "USB\\VID_" + HexText(vendor, 4, true) + "&PID_" + HexText(product, 4, true);
    if (interfaceNumber) id += "&MI_" + HexText(static_cast<unsigned>(*interfaceNumber), 2, true);
    return id + "\\" + InstancePart(instance);
}

std::string PciSubsystemText(std::uint16_t subsystemVendor, std::uint16_t subsystemDevice) {
    return HexText(subsystemDevice, 4, true) + HexText(subsystemVendor, 4, true);
}

std::vector<std::string> PciHardwareIds(std::uint16_t vendor, std::uint16_t device,
                                        std::uint16_t subsystemVendor,
                                        std::uint16_t subsystemDevice,
                                        std::optional<std::uint8_t> revision,
                                        std::uint32_t classCode) {
    const std::string base =
        "PCI\\VEN_" + HexText(vendor, 4, true) + "&DEV_" + HexText(device, 4, true);
    const std::string subsys =
        base + "&SUBSYS_" + PciSubsystemText(subsystemVendor, subsystemDevice);
    std::vector<std::string> ids;
    if (revision) ids.push_back(subsys + "&REV_" + HexText(*revision, 2, true));
    ids.push_back(subsys);
    ids.push_back(base + "&CC_" + HexText(classCode & 0xFFFFFF, 6, true));
    ids.push_back(base + "&CC_" + HexText((classCode >> 8) & 0xFFFF, 4, true));
    return ids;
}

}  // namespace platform
