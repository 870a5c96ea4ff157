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

// Node status bits, with the system's values.
inline constexpr std::uint32_t kDnDisableable = 0x2000;
inline constexpr std::uint32_t kDnRemovable = 0x4000;
inline constexpr std::uint32_t kDnStarted = 0x0008;

// Configuration-manager results, with the system's values.
enum class CmResult : std::uint32_t {
    Success = 0x00,
    NoSuchDevnode = 0x0D,  // the node is gone
    Failure = 0x13,
    RemoveVetoed = 0x17,  // a program holding the device refused
    AccessDenied = 0x33,  // no right to do it
};

// Who vetoed an eject, with the system's values.
enum class VetoType : int { Unknown = 0, Device = 6 };

struct NodeStatus {
    CmResult result = CmResult::Success;
    std::uint32_t status = 0;   // kDn... bits; 0 unless Success
    std::uint32_t problem = 0;  // the node's problem number; 0 unless Success
};

// The node's status now: NoSuchDevnode when it is gone.
[[nodiscard]] NodeStatus GetDevNodeStatus(const DeviceInfo& device);

struct EjectAnswer {
    CmResult result = CmResult::Failure;
    VetoType vetoType = VetoType::Unknown;
    std::string vetoName;  // RemoveVetoed: the vetoing program's name
};

// Asks for the device to be ejected. Real devices: the sysfs remove of the node (refused with
// AccessDenied without the right to do it). Virtual devices: the request goes to the announcing
// program, which closes its port and removes its file before it answers. A veto gives
// RemoveVetoed with the vetoing program's name.
[[nodiscard]] EjectAnswer RequestDeviceEject(const DeviceInfo& device);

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
