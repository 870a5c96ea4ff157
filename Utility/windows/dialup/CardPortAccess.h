#pragma once
// Opening the card's port for a dialog's card writes, with the messages the user gets when that
// fails, and closing it again afterwards.
#include <string>

class QWidget;
namespace cardlink {
class CCardModem;
}

enum class CardPortAcquired {
    Opened,       // opened and initialised here; close it afterwards
    WasOpen,      // already open; leave it open
    Unavailable,  // the card-removed message, 106/107 or the communication error was shown; close it
};

// Opens the port named portName unless it is open, then sends InitModem and SetErrorMode(1).
// A port whose device is gone (the card pulled) is not tried: the opening would wait out its
// retry only to blame other programs.
// owner: the dialog doing the work, which owns the port-open message.
[[nodiscard]] CardPortAcquired AcquireCardPort(QWidget* owner, cardlink::CCardModem& modem,
                                               const std::string& portName);
// After the work: closes the port unless AcquireCardPort found it open.
void ReleaseCardPort(cardlink::CCardModem& modem, CardPortAcquired acquired);
