#pragma once
// Reading a libudev device into a record (for the device monitor's events).
#include "platform/devices/UdevRecord.h"

struct udev_device;

namespace platform {
void FillUdevRecord(udev_device* dev, UdevDevice& out);
}
