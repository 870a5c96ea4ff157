#pragma once
// Virtual devices: programs that stand in for hardware (the virtual card) announce a device by a
// file in the virtual device folder. One file per device:
//
//   ZR5KA-DEVICE 1
//   instance=USB\VID_1209&PID_0007&MI_00\SIM&4711
//   hardware_id=USB\Vid_1209&Pid_0007&Rev_0100&MI_00     (one line per ID, in order)
//   port=/dev/pts/3                                        (optional: no port name)
//   modem_name=VOLANTE ZR5KA Modem
//   removable=1
//   controller_instance=PCI\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43\SIM&4711   (optional)
//   controller_hardware_id=PCI\VEN_1033&DEV_0035&SUBSYS_00071209               (one a line)
//   eject=/run/user/1000/card.ctl                          (optional: the eject socket)
//   pid=4711                                               (optional: the announcing process)
//   end
//
// A file counts only once it is complete (its last line is "end"). Unknown keys are ignored. A
// file whose announcing process is gone is stale (it was killed before it could remove it).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Devices.h"

namespace platform {

struct VirtualDevice {
    DeviceInfo modem;
    bool hasController = false;
    DeviceInfo controller;
    long pid = 0;  // 0: not given
};

inline constexpr std::string_view kDeviceFileHeader = "ZR5KA-DEVICE 1";
inline constexpr std::string_view kDeviceFileSuffix = ".device";

// Parses one device file; false when it is malformed or incomplete.
bool ParseDeviceFile(std::string_view text, VirtualDevice& out);
// The text of a device file (the announcing program writes it).
std::string FormatDeviceFile(const VirtualDevice& device);

// $ZR5KA_DEVICE_DIR, else $XDG_RUNTIME_DIR/zr5ka/devices, else /tmp/zr5ka-<uid>/devices.
std::string VirtualDeviceFolder();

// Reads every complete, well-formed device file of the folder in name order; files that are
// malformed, half written, stale or name a port that does not exist are left out. False when the
// folder cannot be read, or is not private to this user (another user could announce devices).
bool ReadVirtualDevices(const std::string& folder, std::vector<VirtualDevice>& out);

// Creates the folder (and its parents) private to this user when missing.
bool EnsureVirtualDeviceFolder(const std::string& folder);

}  // namespace platform
