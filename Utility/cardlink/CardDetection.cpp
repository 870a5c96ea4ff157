#include "cardlink/CardDetection.h"

#include "cardlink/HardwareIdMatch.h"
#include "cardlink/OsClass.h"

namespace {

constexpr int kOsClassMinimum = kOsClassMinimumSupported;
// The port name is read into a buffer of this size; a longer one does not fit and reads as none.
constexpr std::size_t kPortNameBuffer = 260;

}  // namespace

int FindCardPortWith(const CardDeviceServices& services, std::string& portName,
                     bool acceptOtherModems) {
    portName.clear();
    if (services.osClass() < kOsClassMinimum) return kCardOsUnsupported;
    std::vector<platform::DeviceInfo> modems;
    if (!services.modemPorts(modems)) return kFindCardPortNotFound;
    for (const auto& modem : modems) {
        if (MatchCardModemIds(modem.hardwareIds, acceptOtherModems) < 0) continue;
        if (modem.portName.size() < kPortNameBuffer) portName = modem.portName;
        return kFindCardPortFound;
    }
    return kFindCardPortNotFound;
}

int EjectCardWith(const CardDeviceServices& services, bool acceptOtherModems) {
    if (services.osClass() < kOsClassMinimum) return kCardOsUnsupported;
    std::vector<platform::DeviceInfo> controllers;
    if (!services.hostControllers(controllers)) return kEjectCardNotEjected;
    int result = kEjectCardNotEjected;
    for (const auto& controller : controllers) {
        for (const auto& id : controller.hardwareIds) {
            if (!IsCardHostControllerId(id, acceptOtherModems)) continue;
            std::uint32_t status = 0, problem = 0;
            if (services.nodeStatus(controller, status, problem) != platform::kCrSuccess) continue;
            const std::uint32_t needed = platform::kDnDisableable | platform::kDnRemovable;
            if ((status & needed) != needed) continue;
            int vetoType = platform::kPnpVetoTypeUnknown;
            std::string vetoName;
            if (services.requestEject(controller, vetoType, vetoName) == platform::kCrSuccess &&
                vetoName.empty())
                result = kEjectCardEjected;
            break;
        }
    }
    return result;
}
