/*
 * Settles which port to open. A port named by the user wins, and the devices are searched only
 * when neither the command line nor the settings name one.
 */
#include "cardlink/CardPortDiscovery.h"

#include "cardlink/CardDetection.h"

namespace cardlink {

int DiscoverCardPort(std::string& portName, bool pelicanMode) {
    portName.clear();
    const int found = ::FindCardPort(portName, pelicanMode);
    return found == kFindCardPortFound && !portName.empty() ? kPortFound : kPortNoDevice;
}

std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool pelicanMode, int (*discover)(std::string&, bool)) {
    if (!commandLinePort.empty()) return commandLinePort;
    if (!settingPort.empty()) return settingPort;
    std::string found;
    // With a null discover the search is skipped and the result is empty.
    if (discover && discover(found, pelicanMode) == kPortFound) return found;
    return "";
}

}  // namespace cardlink
