#include "cardlink/CardPortDiscovery.h"

#include "cardlink/CardDetection.h"

namespace cardlink {

int DiscoverCardPort(std::string& portName, bool acceptOtherModems) {
    portName.clear();
    const int found = ::FindCardPort(portName, acceptOtherModems);
    return found == kFindCardPortFound && !portName.empty() ? kPortFound : kPortNoDevice;
}

std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool acceptOtherModems, int (*discover)(std::string&, bool)) {
    if (!commandLinePort.empty()) return commandLinePort;
    if (!settingPort.empty()) return settingPort;
    std::string found;
    if (discover && discover(found, acceptOtherModems) == kPortFound) return found;
    return "";
}

}  // namespace cardlink
