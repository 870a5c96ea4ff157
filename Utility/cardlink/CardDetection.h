#pragma once
// Finding the card's modem port and ejecting the card.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/Devices.h"

inline constexpr int kFindCardPortFound = 11;
inline constexpr int kFindCardPortNotFound = 10;
inline constexpr int kCardOsUnsupported = 9;  // both functions, on a system below class 7
inline constexpr int kEjectCardEjected = 1;
inline constexpr int kEjectCardNotEjected = 0;

// 11: the card's modem was found; portName is its port (empty when the device has none).
// 10: no matching device, or the device list was not available. 9: unsupported system.
int FindCardPort(std::string& portName, bool acceptOtherModems);

// 1: a matching host controller was ejected without veto; 0: nothing ejected (no match, not
// removable, refused, vetoed, or no device list); 9: unsupported system. Every matching device
// is tried.
int EjectCard(bool acceptOtherModems);

// The services the two functions stand on; the system's by default.
struct CardDeviceServices {
    std::function<int()> osClass;
    std::function<bool(std::vector<platform::DeviceInfo>&)> modemPorts;
    std::function<bool(std::vector<platform::DeviceInfo>&)> hostControllers;
    std::function<int(const platform::DeviceInfo&, std::uint32_t&, std::uint32_t&)> nodeStatus;
    std::function<int(const platform::DeviceInfo&, int&, std::string&)> requestEject;
};
CardDeviceServices SystemCardDeviceServices();

int FindCardPortWith(const CardDeviceServices& services, std::string& portName,
                     bool acceptOtherModems);
int EjectCardWith(const CardDeviceServices& services, bool acceptOtherModems);
