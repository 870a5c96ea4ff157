#include "windows/dialup/CardPortAccess.h"

#include "windows/kit/MessageBox.h"
#include "windows/rules/CardPortOpening.h"
#include "cardlink/CCardModem.h"
#include "res/StringIds.h"

CardPortAcquired AcquireCardPort(QWidget* owner, cardlink::CCardModem& modem,
                                 const std::string& portName) {
    if (modem.IsOpen()) return CardPortAcquired::WasOpen;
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
