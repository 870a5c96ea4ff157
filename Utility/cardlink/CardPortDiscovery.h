#pragma once
// Where the card commands find the card's port when none is named.
#include <string>

namespace cardlink {

inline constexpr int kPortFound = 11;
inline constexpr int kPortNoDevice = 10;

// The card's modem port among the present devices (FindCardPort): kPortFound with portName
// set, or kPortNoDevice (also when the device has no port name).
int DiscoverCardPort(std::string& portName, bool acceptOtherModems);

// The port to open: the one named on the command line, else the PortName setting, else what
// discovery finds; "" when there is none.
std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool acceptOtherModems,
                           int (*discover)(std::string&, bool) = &DiscoverCardPort);

}  // namespace cardlink
