#pragma once
// Hardware IDs and instance ids in the system's own form, built from udev records, and the
// modem ports and USB host controllers found among them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Devices.h"
#include "platform/UdevRecord.h"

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

// The modem port of a tty device with a USB parent; false for any other tty.
bool BuildModemPort(UdevSource& source, const UdevDevice& tty, DeviceInfo& out);
// A PCI device of the USB host-controller class; false for any other device.
bool BuildUsbHostController(const UdevDevice& pci, DeviceInfo& out);

// All modem ports and USB host controllers of a source; false when its list is not available.
bool ListModemPorts(UdevSource& source, std::vector<DeviceInfo>& out);
bool ListUsbHostControllers(UdevSource& source, std::vector<DeviceInfo>& out);

}  // namespace platform
