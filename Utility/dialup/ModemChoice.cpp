#include "dialup/ModemChoice.h"

namespace {
// Modems of the related cards, accepted in the widened mode.
constexpr std::string_view kOtherModems[] = {
    "Quillon Works ZR5KA Modem", "Qualcomm USB CDC Modem 3100", "Qualcomm USB Modem 3197"};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool BeginsWithNoCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(name[i]) != Lower(prefix[i])) return false;
    return true;
}

std::optional<std::string> ChooseModem(const std::vector<platform::RasDevInfo>& devices,
                                       bool acceptOtherModems) {
    for (const auto& d : devices) {
        if (!BeginsWithNoCase(d.szDeviceType, "modem")) continue;
        bool accepted = BeginsWithNoCase(d.szDeviceName, kCardModemName);
        for (auto other : kOtherModems)
            accepted = accepted || (acceptOtherModems && BeginsWithNoCase(d.szDeviceName, other));
        if (accepted) return d.szDeviceName;
    }
    return std::nullopt;
}
