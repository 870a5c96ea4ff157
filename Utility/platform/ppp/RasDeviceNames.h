#pragma once
// RAS device names and modem ports, from the device list ("VOLANTE ZR5KA Modem" for the card).
#include <string>

namespace platform {

// Empty when the port is no known modem.
std::string RasDeviceNameOfPort(const std::string& port);
// The port of a RAS device; a device node names itself. Empty when there is no such modem.
std::string RasPortOfDevice(const std::string& deviceName);

}  // namespace platform
