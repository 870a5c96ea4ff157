#include "cardlink/HardwareIdMatch.h"

#include "cardlink/CardProduct.h"

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view a, std::string_view prefix) {
    return a.size() >= prefix.size() && EqualsNoCase(a.substr(0, prefix.size()), prefix);
}

int MatchCardModemIds(const std::vector<std::string>& hardwareIds, bool pelicanMode) {
    for (std::size_t i = 0; i < hardwareIds.size(); ++i) {
        const std::string& id = hardwareIds[i];
        if (EqualsNoCase(id, kCardModemInterfaceHardwareId) ||
            (pelicanMode && EqualsNoCase(id, kQualcomm3197ModemInterfaceHardwareId)))
            return static_cast<int>(i);
        if (EqualsNoCase(id, kCardDeviceHardwareId) ||
            (pelicanMode && EqualsNoCase(id, kQualcomm3100HardwareId)))
            return static_cast<int>(i);
    }
    return -1;
}

bool IsCardHostControllerId(std::string_view hardwareId, bool pelicanMode) {
    if (EqualsNoCase(hardwareId, kCardHostControllerHardwareId)) return true;
    return pelicanMode && (EqualsNoCase(hardwareId, kCardHostControllerSubsysZeroId) ||
                           EqualsNoCase(hardwareId, kCardHostControllerSubsysOnesId));
}
