#pragma once
// The virtual card as a device: while its port exists it keeps a device file in the virtual
// device folder, as a CardBus card (a removable PCI USB host controller with the USB modem
// behind it) shows up in the system; an eject request closes its port and removes the file.
#include <string>

#include "platform/devices/VirtualDevices.h"

namespace cardsim {

// The device announced for an --ids choice: "card" (the card's own IDs), "qualcomm3197",
// "qualcomm3100", or "VVVV:PPPP" (a whole USB device) / "VVVV:PPPP:NN" (interface NN), in
// hexadecimal. Cards other than "card" sit behind the same host controller with subsystem
// 00000000, as on a generic CardBus adapter. False for a choice that is not one of these.
bool BuildAnnouncedDevice(const std::string& ids, long pid, const std::string& port,
                          const std::string& ejectChannel, platform::VirtualDevice& out);

// The device file's name for a process.
std::string AnnouncedFileName(long pid);

}  // namespace cardsim
