#pragma once
// Where the card commands find the card's port when none is named.
#include <string>

namespace cardlink {

inline constexpr int kPortFound = 11;
inline constexpr int kPortNoDevice = 10;

// Discovery of the card's modem port among the present devices (FindCardPort of the device
// detection): kPortFound with portName set, or kPortNoDevice. The detection code fills this in;
// until then no device is ever found.
int DiscoverCardPort(std::string& portName, bool pelicanMode);

// The port to open: the one named on the command line, else the PortName setting, else what
// discovery finds; "" when there is none.
std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool pelicanMode, int (*discover)(std::string&, bool) = &DiscoverCardPort);

}  // namespace cardlink
