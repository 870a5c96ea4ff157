#include "cardlink/CardDetection.h"

#include "cardlink/HardwareIdMatch.h"
#include "cardlink/OsClass.h"

namespace {

constexpr int kOsClassMinimum = kOsClassMinimumSupported;
// The port name is read into a buffer of this size; a longer one does not fit and reads as none.
constexpr std::size_t kPortNameBuffer = 260;

}  // namespace

CardPortSearch FindCardPortWith(const CardDeviceServices& services, bool acceptOtherModems) {
    CardPortSearch search;
    if (services.osClass() < kOsClassMinimum) {
        search.result = FindPortResult::OsUnsupported;
        return search;
    }
    std::vector<platform::DeviceInfo> modems;
    if (!services.modemPorts(modems)) return search;
    for (const auto& modem : modems) {
        if (!MatchCardModemIds(modem.hardwareIds, acceptOtherModems)) continue;
        if (modem.portName.size() < kPortNameBuffer) search.portName = modem.portName;
        search.result = FindPortResult::Found;
        return search;
    }
    return search;
}

EjectResult EjectCardWith(const CardDeviceServices& services, bool acceptOtherModems) {
    if (services.osClass() < kOsClassMinimum) return EjectResult::OsUnsupported;
    std::vector<platform::DeviceInfo> controllers;
    if (!services.hostControllers(controllers)) return EjectResult::NotEjected;
    EjectResult result = EjectResult::NotEjected;
    for (const auto& controller : controllers) {
        for (const auto& id : controller.hardwareIds) {
            if (!IsCardHostControllerId(id, acceptOtherModems)) continue;
            const platform::NodeStatus node = services.nodeStatus(controller);
            if (node.result != platform::CmResult::Success) continue;
            const std::uint32_t needed = platform::kDnDisableable | platform::kDnRemovable;
            if ((node.status & needed) != needed) continue;
            const platform::EjectAnswer answer = services.requestEject(controller);
            if (answer.result == platform::CmResult::Success && answer.vetoName.empty())
                result = EjectResult::Ejected;
            break;
        }
    }
    return result;
}
