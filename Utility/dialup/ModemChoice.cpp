#include "dialup/ModemChoice.h"

#include "platform/base/AsciiCase.h"

using platform::BeginsWithNoCase;

namespace {
// Modems of the related cards, accepted in the widened mode.
constexpr std::string_view kOtherModems[] = {
    "Quillon Works ZR5KA Modem", "Qualcomm USB CDC Modem 3100", "Qualcomm USB Modem 3197"};

}  // namespace

std::optional<std::string> ChooseModem(const std::vector<platform::RasDevInfo>& devices,
                                       bool acceptOtherModems) {
    for (const auto& d : devices) {
        if (!BeginsWithNoCase(d.szDeviceType, "modem")) continue;
        bool accepted = BeginsWithNoCase(d.szDeviceName, kCardModemName);
        for (auto other : kOtherModems)
            accepted = accepted || (acceptOtherModems && BeginsWithNoCase(d.szDeviceName, other));
        // The device's full name is returned, so a suffix such as " #2" after the matched
        // beginning is kept.
        if (accepted) return d.szDeviceName;
    }
    return std::nullopt;
}
