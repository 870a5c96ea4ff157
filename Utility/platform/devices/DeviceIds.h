#pragma once
// Hardware IDs and instance ids in the system's own form, and the numbers they are built from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "USB\Vid_vvvv&Pid_pppp&Rev_rrrr&MI_nn", "USB\Vid_vvvv&Pid_pppp&MI_nn" for an interface of a
// composite device; "USB\Vid_vvvv&Pid_pppp&Rev_rrrr", "USB\Vid_vvvv&Pid_pppp" for a whole device.
// The Rev_ form only when the revision is known.
std::vector<std::string> UsbHardwareIds(std::uint16_t vendor, std::uint16_t product,
                                        std::optional<std::uint16_t> revision,
                                        std::optional<int> interfaceNumber);
// "USB\VID_VVVV&PID_PPPP&MI_NN\instance" (no MI_ part for a whole device).
std::string UsbInstanceId(std::uint16_t vendor, std::uint16_t product,
                          std::optional<int> interfaceNumber, std::string_view instance);

// The subsystem number as the system writes it: subsystem device, then subsystem vendor,
// eight upper-case hexadecimal digits ("10451AF4" for vendor 1AF4, device 1045).
std::string PciSubsystemText(std::uint16_t subsystemVendor, std::uint16_t subsystemDevice);
// "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssssss&REV_rr", "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssssss",
// "PCI\VEN_vvvv&DEV_dddd&CC_ccssii", "PCI\VEN_vvvv&DEV_dddd&CC_ccss" (REV_ only when known).
std::vector<std::string> PciHardwareIds(std::uint16_t vendor, std::uint16_t device,
                                        std::uint16_t subsystemVendor,
                                        std::uint16_t subsystemDevice,
                                        std::optional<std::uint8_t> revision,
                                        std::uint32_t classCode);

// Hexadecimal number of at most maxDigits digits, with an optional "0x"; nothing else allowed.
std::optional<std::uint32_t> ParseHex(std::string_view text, std::size_t maxDigits);

// value as digits hexadecimal digits, upper or lower case.
std::string HexText(unsigned value, int digits, bool upper);
// A decimal number of at most 6 digits between blanks; nothing else allowed.
std::optional<int> ParseDecimal(std::string_view text);
// The characters an instance part may hold: none of the separators of an interface name ('#',
// '\') and nothing unprintable; any other character becomes '_'. Never empty.
std::string InstancePart(std::string_view text);

}  // namespace platform
