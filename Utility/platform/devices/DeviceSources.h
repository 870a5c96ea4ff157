#pragma once
// The enumeration of Devices.h over given sources: a udev source (nullptr: none) and a virtual
// device folder. Real devices come first, in syspath order, then virtual ones in file order.
#include <string>
#include <vector>

#include "platform/devices/Devices.h"
#include "platform/devices/UdevRecord.h"

namespace platform {

bool EnumerateModemPortsFrom(UdevSource* udev, const std::string& virtualFolder,
                             std::vector<DeviceInfo>& out);
bool EnumerateUsbHostControllersFrom(UdevSource* udev, const std::string& virtualFolder,
                                     std::vector<DeviceInfo>& out);

}  // namespace platform
