#include "cardlink/CardPortDiscovery.h"

namespace cardlink {

int DiscoverCardPort(std::string& portName, bool /*pelicanMode*/) {
    // Seam for the device detection (FindCardPort over the modem devices): not built yet.
    portName.clear();
    return kPortNoDevice;
}

std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool pelicanMode, int (*discover)(std::string&, bool)) {
    if (!commandLinePort.empty()) return commandLinePort;
    if (!settingPort.empty()) return settingPort;
    std::string found;
    if (discover && discover(found, pelicanMode) == kPortFound) return found;
    return "";
}

}  // namespace cardlink
