#include "platform/devices/ModemNames.h"
#include "platform/base/Trim.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

struct KnownModemEntry {
    std::uint16_t vendor;
    std::uint16_t product;
    std::string name;
};

// Set once at start-up, read by every device listing (the monitor's thread too).
std::mutex knownModemsLock;
std::vector<KnownModemEntry> knownModems;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Cleaned(std::string s) {
    // Control characters have no place in a device name; trailing blanks are padding.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return std::string(Trim(s, " "));
}

std::string FirstOf(const UdevDevice& tty, const UdevDevice& dev, const char* database,
                    const char* encoded, const char* plain, const char* attribute) {
    for (const UdevDevice* rec : {&tty, &dev}) {
        std::string v = Cleaned(rec->Property(database));
        if (v.empty()) v = Cleaned(DecodeUdevEscapes(rec->Property(encoded)));
        if (v.empty()) v = Cleaned(rec->Property(plain));
        if (!v.empty()) return v;
    }
    return Cleaned(dev.Attribute(attribute));
}

}  // namespace

void SetKnownModems(std::span<const KnownModem> modems) {
    std::vector<KnownModemEntry> table;
    for (const auto& m : modems) table.push_back({m.vendor, m.product, std::string(m.name)});
    std::lock_guard lock(knownModemsLock);
    knownModems = std::move(table);
}

std::string KnownModemName(std::uint16_t vendor, std::uint16_t product) {
    std::lock_guard lock(knownModemsLock);
    for (const auto& m : knownModems)
        if (m.vendor == vendor && m.product == product) return m.name;
    return {};
}

std::string DecodeUdevEscapes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ModemNameFromRecord(const UdevDevice& tty, const UdevDevice& usbDevice) {
    const std::string vendor = FirstOf(tty, usbDevice, "ID_VENDOR_FROM_DATABASE", "ID_VENDOR_ENC",
                                       "ID_VENDOR", "manufacturer");
    const std::string model =
        FirstOf(tty, usbDevice, "ID_MODEL_FROM_DATABASE", "ID_MODEL_ENC", "ID_MODEL", "product");
    std::string name = vendor;
    if (!model.empty()) name += (name.empty() ? "" : " ") + model;
    return (name.empty() ? "USB" : name) + " Modem";
}

}  // namespace platform
