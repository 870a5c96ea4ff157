#pragma once
// Where the card commands find the card's port when none is named.
#include <optional>
#include <string>

namespace cardlink {

// The card's modem port among the present devices (FindCardPort); nothing when there is no
// card, or the card's device has no port name.
[[nodiscard]] std::optional<std::string> DiscoverCardPort(bool acceptOtherModems);

// The port to open: the one named on the command line, else the PortName setting, else what
// discovery finds; "" when there is none.
std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool acceptOtherModems,
                           std::optional<std::string> (*discover)(bool) = &DiscoverCardPort);

}  // namespace cardlink
