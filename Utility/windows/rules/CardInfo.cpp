#include "windows/rules/CardInfo.h"

#include "cardlink/CCardModem.h"

cardlink::CardStatus ReadCardInfo(cardlink::CCardModem& modem, CardInfo& info) {
    info = {};
    const auto number = modem.GetPhoneNumber();
    if (number) {
        info.phoneNumber = number.value().number;
    } else if (number.error().Is(cardlink::MobileEquipmentError::SimBusy)) {
        info.phoneNumber = kBusyPhoneNumber;
    } else {
        return cardlink::CardFailure(number.error());
    }
    const auto version = modem.GetSoftwareVersion();
    if (!version) return cardlink::CardFailure(version.error());
    info.version = version.value();
    return cardlink::Accepted{};
}
