#include "platform/RasDeviceNames.h"

namespace platform {

std::string RasDeviceNameOfPort(const std::string&) { return {}; }

}  // namespace platform
