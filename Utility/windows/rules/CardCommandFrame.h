#pragma once
// The frame every card command of the main window runs in (card information, PIN check, PIN
// change, dial-up settings): the card is brought up first, with its PIN or PUK asked for when
// needed; a card that does not come up ends the command with its port closed. After the
// command's work the port is closed again, unless the signal display keeps it open.
#include <functional>

#include "windows/rules/MainWindowState.h"

namespace cardlink {
class CCardModem;
}
class CCardPreparation;

// True when the card came up and work ran. The state is read after work, so a command that
// ends the signal display (a PIN blocked during the command) leaves the port closed.
bool RunCardCommand(CCardPreparation& prep, cardlink::CCardModem& modem,
                    const MainWindowState& state, const std::function<void()>& work);
