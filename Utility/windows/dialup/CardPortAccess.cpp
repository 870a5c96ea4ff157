#include "windows/dialup/CardPortAccess.h"

#include "windows/kit/MessageBox.h"
#include "cardlink/CCardModem.h"
#include "res/StringIds.h"

int AcquireCardPort(QWidget* owner, cardlink::CCardModem& modem, const std::string& portName) {
    if (modem.IsOpen()) return kCardPortWasOpen;
    if (modem.OpenPort(portName) == 1) {
        ShowMessage(owner, IDS_PORT_OPEN_ERROR_CAPTION, IDS_PORT_OPEN_ERROR_TEXT, MB_ICONERROR);
        return kCardPortUnavailable;
    }
    if (modem.InitModem() != 0 || modem.SetErrorMode(1) != 0) {
        ShowCommError();
        return kCardPortUnavailable;
    }
    return kCardPortOpened;
}

void ReleaseCardPort(cardlink::CCardModem& modem, int acquired) {
    if (acquired != kCardPortWasOpen) modem.ClosePort();
}
