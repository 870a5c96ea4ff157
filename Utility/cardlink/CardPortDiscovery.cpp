#include "cardlink/CardPortDiscovery.h"

#include "cardlink/CardDetection.h"

namespace cardlink {

std::optional<std::string> DiscoverCardPort(bool acceptOtherModems) {
    CardPortSearch search = ::FindCardPort(acceptOtherModems);
    if (search.result != FindPortResult::Found || search.portName.empty()) return std::nullopt;
    return std::move(search.portName);
}

std::string ChooseCardPort(const std::string& commandLinePort, const std::string& settingPort,
                           bool acceptOtherModems, std::optional<std::string> (*discover)(bool)) {
    if (!commandLinePort.empty()) return commandLinePort;
    if (!settingPort.empty()) return settingPort;
    if (!discover) return "";
    return discover(acceptOtherModems).value_or("");
}

}  // namespace cardlink
