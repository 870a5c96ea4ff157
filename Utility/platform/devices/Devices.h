#pragma once
// Devices as the card functions see them: modem ports and USB host controllers with their
// hardware-ID lists in the system's own form, node status, eject requests. Real devices come
// from udev; virtual ones (the virtual card) from files in the virtual device folder. Both go
// through the same functions.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DeviceInfo {
    // Device instance id, e.g. "USB\VID_1209&PID_0007&MI_00\3-1&0000".
    std::string instanceId;
    // e.g. "USB\Vid_1209&Pid_0007&Rev_0100&MI_00", "USB\Vid_1209&Pid_0007&MI_00".
    std::vector<std::string> hardwareIds;
    std::string portName;   // modem ports: the device node, e.g. "/dev/ttyUSB0"
    std::string modemName;  // modem ports: the RAS device name, e.g. "VOLANTE ZR5KA Modem"
    bool removable = false;
    bool disableable = false;  // an eject request can be made for it
    std::string sysPath;       // real devices: the sysfs path of the node
    std::string deviceFile;    // virtual devices: the file that announces it
    std::string ejectChannel;  // virtual devices: the socket that takes the eject request
};

// False: the list is not available (neither udev nor the virtual device folder could be read).
bool EnumerateModemPorts(std::vector<DeviceInfo>& out);
bool EnumerateUsbHostControllers(std::vector<DeviceInfo>& out);

// Node status bits and configuration-manager results, with the system's values.
inline constexpr std::uint32_t kDnDisableable = 0x2000;
inline constexpr std::uint32_t kDnRemovable = 0x4000;
inline constexpr std::uint32_t kDnStarted = 0x0008;
inline constexpr int kCrSuccess = 0x00;
inline constexpr int kCrNoSuchDevnode = 0x0D;
inline constexpr int kCrFailure = 0x13;
inline constexpr int kCrRemoveVetoed = 0x17;
inline constexpr int kCrAccessDenied = 0x33;
inline constexpr int kPnpVetoTypeUnknown = 0;
inline constexpr int kPnpVetoDevice = 6;

// The node's status now: kCrNoSuchDevnode when it is gone.
int GetDevNodeStatus(const DeviceInfo& device, std::uint32_t& status, std::uint32_t& problem);

// Asks for the device to be ejected. Real devices: the sysfs remove of the node (refused with
// kCrAccessDenied without the right to do it). Virtual devices: the request goes to the
// announcing program, which closes its port and removes its file before it answers. A veto
// gives kCrRemoveVetoed with the vetoing program's name.
int RequestDeviceEject(const DeviceInfo& device, int& vetoType, std::string& vetoName);

// Device-interface notifications of the modem interface class.
inline constexpr std::uint32_t kDbtDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDbtDeviceRemoveComplete = 0x8004;
inline constexpr char kModemInterfaceClassGuid[] = "{2c7089aa-2e0e-11d1-b114-00c04fc2aae4}";

struct DeviceEvent {
    std::uint32_t event = 0;    // kDbtDeviceArrival or kDbtDeviceRemoveComplete
    std::string interfaceName;  // "\\?\USB#VID_1209&PID_0007&MI_00#1-2&0000#{2c7089aa-...}"
};

// The name the system gives the modem interface of a device instance.
std::string ModemInterfaceName(const std::string& instanceId);

}  // namespace platform
