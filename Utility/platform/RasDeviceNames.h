#pragma once
// The RAS device name of a modem port ("VOLANTE ZR5KA Modem" for the card's port).
#include <string>

namespace platform {

// Empty when the port is no known modem.
std::string RasDeviceNameOfPort(const std::string& port);

}  // namespace platform
