#pragma once
// The main window's reading of a device-interface notification: which device it is about, and
// whether that device is the card.
#include <cstdint>
#include <string>
#include <string_view>

// "\\?\USB#Vid_1209&Pid_0007&MI_00#6&1a2b&0&0000#{2c7089aa-...}" becomes
// "USB\Vid_1209&Pid_0007&MI_00\6&1a2b&0&0000": the first 4 characters go, the name is cut at
// its last "#", every other "#" becomes a backslash. False (the event is ignored) when the name
// is not longer than 4 characters or has no "#" after them.
bool DeviceInterfaceNameToPath(std::string_view interfaceName, std::string& path);

// The device is the card when its path begins, without regard to case, with the card's device
// or modem-interface ID, or, accepting other modems, also with the Qualcomm 3100 or 3197 modem IDs.
bool IsCardDevicePath(std::string_view path, bool acceptOtherModems);

// What a device-interface notification means for the main window: the card arrived, the card
// is gone, or nothing (another event, another device, a name it cannot read).
enum class CardNotice { None, Arrival, Removal };
CardNotice ReadCardNotification(std::uint32_t event, std::string_view interfaceName,
                                bool acceptOtherModems);
