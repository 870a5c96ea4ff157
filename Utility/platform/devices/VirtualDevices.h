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
// file whose announcing process is gone is stale (it was killed before it could remove it), and
// so is one whose port is newer than the file: the port it named went away and its path was
// given to another (a pseudo-terminal's number is handed out again at once).
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/Devices.h"

namespace platform {

// Which port stood at a path when it was read. A port that replaced another at the same path has
// another stamp: the status change time is when a device node was made (or its mode changed),
// so a pseudo-terminal that got a freed number again differs from the one before it unless
// both were made within one tick of the system clock.
struct PortStamp {
    unsigned long long fileSystem = 0, inode = 0, device = 0;
    long long changedSec = 0, changedNsec = 0;
    bool operator==(const PortStamp&) const = default;
};

struct VirtualDevice {
    DeviceInfo modem;
    PortStamp port;  // filled by ReadVirtualDevices; all zero without a port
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
