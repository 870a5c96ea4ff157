#pragma once
// Which RAS device the utility's entries use: the first modem whose name begins with the card's
// modem name (and, in the widened mode, with the names of the related cards).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardlink/CardProduct.h"  // kCardModemName, by which the card modem is recognised
#include "platform/ppp/RasDevices.h"

// The full name of the first acceptable device in list order, or none.
std::optional<std::string> ChooseModem(const std::vector<platform::RasDevInfo>& devices,
                                       bool acceptOtherModems);
