#pragma once
// USB host controllers: PCI devices of class 0C03, with their hardware IDs and status.
#include <vector>

#include "platform/devices/Devices.h"
#include "platform/devices/UdevRecord.h"

namespace platform {

// A PCI device of the USB host-controller class; false for any other device.
bool BuildUsbHostController(const UdevDevice& pci, DeviceInfo& out);
// All USB host controllers of a source; false when its list is not available.
bool ListUsbHostControllers(UdevSource& source, std::vector<DeviceInfo>& out);

}  // namespace platform
