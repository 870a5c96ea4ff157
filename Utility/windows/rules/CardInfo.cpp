#include "windows/rules/CardInfo.h"

#include "cardlink/CCardModem.h"
#include "cardlink/CardResult.h"

int ReadCardInfo(cardlink::CCardModem& modem, CardInfo& info) {
    info = {};
    int type = 0;
    const int number = modem.GetPhoneNumber(info.phoneNumber, type);
    if (number == cardlink::CmeErrorCode(14)) {
        info.phoneNumber = kBusyPhoneNumber;
    } else if (number != 0) {
        info.phoneNumber.clear();
        return number;
    }
    const int version = modem.GetSoftwareVersion(info.version);
    if (version != 0) info.version.clear();
    return version;
}
