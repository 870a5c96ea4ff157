#pragma once
// The RAS device name of a USB modem: the name its driver gives known modems, otherwise the
// vendor and model that udev knows, followed by " Modem".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/devices/UdevRecord.h"

namespace platform {

// A modem its driver names: its USB numbers and the name.
struct KnownModem {
    std::uint16_t vendor;
    std::uint16_t product;
    std::string_view name;
};

// The table of known modems, handed in at start-up by the layer that knows the products; it
// replaces the table before (a copy is kept). Until then no modem is known by its numbers.
void SetKnownModems(std::span<const KnownModem> modems);

// The name of a known modem; empty when the numbers are not in the table.
std::string KnownModemName(std::uint16_t vendor, std::uint16_t product);

// Vendor and model of a USB device record (udev's database names, then its encoded names, then
// its plain names, then the sysfs strings) joined by a space and followed by " Modem";
// "USB Modem" when nothing is known.
std::string ModemNameFromRecord(const UdevDevice& tty, const UdevDevice& usbDevice);

// The udev decoding of \xNN escapes (ID_VENDOR_ENC).
std::string DecodeUdevEscapes(const std::string& text);

}  // namespace platform
