#pragma once
// Turns what udev and the virtual device folder report into arrival and removal of modem
// interfaces. It remembers the interface name of every modem port it has seen, because a
// removed device can no longer be read: its removal carries the name its arrival had.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/Devices.h"
#include "platform/devices/UdevRecord.h"
#include "platform/devices/VirtualDevices.h"

namespace platform {

class DeviceEventTracker {
public:
    // Records the ports present now, without events (only changes are notified).
    void SeedReal(UdevSource& source);
    void SeedVirtual(const std::vector<VirtualDevice>& devices);

    // A udev event of a tty device ("add", "remove"; others are no change for a modem port).
    void OnUdevEvent(UdevSource& source, std::string_view action, const UdevDevice& tty,
                     std::vector<DeviceEvent>& out);
    // The virtual device folder as read now: removals of what is gone, then arrivals. A device
    // whose port was replaced by another at the same path between two scans is both.
    void OnVirtualScan(const std::vector<VirtualDevice>& devices, std::vector<DeviceEvent>& out);

private:
    std::map<std::string, std::string> real_;   // tty syspath -> interface name
    std::map<std::string, PortStamp> virtual_;  // interface name -> its port when seen
};

}  // namespace platform
