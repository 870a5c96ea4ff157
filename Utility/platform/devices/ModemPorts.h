#pragma once
// Modem ports: tty devices with a USB parent, with the hardware IDs, instance id, port, RAS modem
// name and status the system would give their USB interface (or device).
#include <vector>

#include "platform/devices/Devices.h"
#include "platform/devices/UdevRecord.h"

namespace platform {

// The modem port of a tty device with a USB parent; false for any other tty.
bool BuildModemPort(UdevSource& source, const UdevDevice& tty, DeviceInfo& out);
// All modem ports of a source; false when its list is not available.
bool ListModemPorts(UdevSource& source, std::vector<DeviceInfo>& out);

}  // namespace platform
