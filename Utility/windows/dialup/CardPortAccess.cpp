#include "windows/dialup/CardPortAccess.h"

#include <filesystem>

#include "windows/kit/MessageBox.h"
#include "windows/rules/CardPortOpening.h"
#include "cardlink/CCardModem.h"
#include "res/StringIds.h"

namespace {
// The device (or the link to it) is gone with the card; an error reading it is left to the
// opening to tell.
bool DeviceGone(const std::string& portName) {
    std::error_code error;
    const bool exists =
        std::filesystem::exists(cardlink::CSerialPort::DevicePathFor(portName), error);
    return !exists && !error;
}
}  // namespace

CardPortAcquired AcquireCardPort(QWidget* owner, cardlink::CCardModem& modem,
                                 const std::string& portName) {
    if (modem.IsOpen()) return CardPortAcquired::WasOpen;
    if (DeviceGone(portName)) {
        ShowMessage(owner, IDS_REMOVE_CARD_CAPTION, IDS_CARD_REMOVED_TEXT, MB_ICONERROR);
        return CardPortAcquired::Unavailable;
    }
    if (ShowsPortOpenError(modem.OpenSynchronised(portName))) {
        ShowMessage(owner, IDS_PORT_OPEN_ERROR_CAPTION, IDS_PORT_OPEN_ERROR_TEXT, MB_ICONERROR);
        return CardPortAcquired::Unavailable;
    }
    if (!modem.InitModem() || !modem.SetErrorMode(1)) {
        ShowCommError();
        return CardPortAcquired::Unavailable;
    }
    return CardPortAcquired::Opened;
}

void ReleaseCardPort(cardlink::CCardModem& modem, CardPortAcquired acquired) {
    if (acquired != CardPortAcquired::WasOpen) (void)modem.ClosePort();  // closed either way
}
