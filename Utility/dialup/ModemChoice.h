#pragma once
// Which RAS device the utility's entries use: the first modem whose name begins with the card's
// modem name (and, in the widened mode, with the names of the related cards).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RasDevices.h"

// The card modem's RAS device name; sub-entries and connections over it are recognised by it.
inline constexpr std::string_view kCardModemName = "VOLANTE ZR5KA Modem";

// The full name of the first acceptable device in list order, or none.
std::optional<std::string> ChooseModem(const std::vector<platform::RasDevInfo>& devices,
                                       bool acceptOtherModems);
