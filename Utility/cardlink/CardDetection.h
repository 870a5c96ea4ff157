#pragma once
// Finding the card's modem port and ejecting the card.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/Devices.h"

enum class FindPortResult {
    Found,          // the card's modem was found (its port may still be empty)
    NotFound,       // no matching device, or the device list was not available
    OsUnsupported,  // a system below the supported class
};
inline constexpr std::array kAllFindPortResults = {FindPortResult::Found, FindPortResult::NotFound,
                                                   FindPortResult::OsUnsupported};

struct CardPortSearch {
    FindPortResult result = FindPortResult::NotFound;
    std::string portName;  // Found: the modem's port (empty when the device has none)
};

enum class EjectResult {
    Ejected,        // a matching host controller was ejected without veto
    NotEjected,     // no match, not removable, refused, vetoed, or no device list
    OsUnsupported,  // a system below the supported class
};
inline constexpr std::array kAllEjectResults = {EjectResult::Ejected, EjectResult::NotEjected,
                                                EjectResult::OsUnsupported};

// The card's modem among the present modem ports.
[[nodiscard]] CardPortSearch FindCardPort(bool acceptOtherModems);

// Every matching host controller is tried.
[[nodiscard]] EjectResult EjectCard(bool acceptOtherModems);

// The services the two functions stand on; the system's by default.
struct CardDeviceServices {
    std::function<int()> osClass;
    std::function<bool(std::vector<platform::DeviceInfo>&)> modemPorts;
    std::function<bool(std::vector<platform::DeviceInfo>&)> hostControllers;
    std::function<platform::NodeStatus(const platform::DeviceInfo&)> nodeStatus;
    std::function<platform::EjectAnswer(const platform::DeviceInfo&)> requestEject;
};
CardDeviceServices SystemCardDeviceServices();

[[nodiscard]] CardPortSearch FindCardPortWith(const CardDeviceServices& services,
                                              bool acceptOtherModems);
[[nodiscard]] EjectResult EjectCardWith(const CardDeviceServices& services, bool acceptOtherModems);
