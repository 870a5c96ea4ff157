#pragma once
// Opening the card's port for a dialog's card writes, with the messages the user gets when that
// fails, and closing it again afterwards.
#include <string>

class QWidget;
namespace cardlink {
class CCardModem;
}

enum CardPortAcquired : int {
    kCardPortOpened = 0,       // opened and initialised here; close it afterwards
    kCardPortWasOpen = 1,      // already open; leave it open
    kCardPortUnavailable = 2,  // 106/107 or the communication error was shown; close it
};

// Opens the port named portName unless it is open, then sends InitModem and SetErrorMode(1).
// owner: the dialog doing the work, which owns the port-open message.
int AcquireCardPort(QWidget* owner, cardlink::CCardModem& modem, const std::string& portName);
// After the work: closes the port unless AcquireCardPort found it open.
void ReleaseCardPort(cardlink::CCardModem& modem, int acquired);
