#include "cardlink/HardwareIdMatch.h"

#include "cardlink/CardProduct.h"
#include "platform/base/AsciiCase.h"

using platform::EqualsNoCase;

std::optional<std::size_t> MatchCardModemIds(const std::vector<std::string>& hardwareIds,
                                             bool acceptOtherModems) {
    for (std::size_t i = 0; i < hardwareIds.size(); ++i) {
        const std::string& id = hardwareIds[i];
        if (EqualsNoCase(id, kCardModemInterfaceHardwareId) ||
            (acceptOtherModems && EqualsNoCase(id, kQualcomm3197ModemInterfaceHardwareId)))
            return i;
        if (EqualsNoCase(id, kCardDeviceHardwareId) ||
            (acceptOtherModems && EqualsNoCase(id, kQualcomm3100HardwareId)))
            return i;
    }
    return std::nullopt;
}

bool IsCardHostControllerId(std::string_view hardwareId, bool acceptOtherModems) {
    if (EqualsNoCase(hardwareId, kCardHostControllerHardwareId)) return true;
    return acceptOtherModems && (EqualsNoCase(hardwareId, kCardHostControllerSubsysZeroId) ||
                                 EqualsNoCase(hardwareId, kCardHostControllerSubsysOnesId));
}
