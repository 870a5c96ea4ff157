#pragma once
// What the opening of the card's port means for the user. A port that would not open (the card
// is gone, or another program has it) gets the port-open message; any other failure of the
// opening leaves the port closed, so the initialisation after it fails and shows the
// communication error.
#include "cardlink/CCardModem.h"

[[nodiscard]] inline bool ShowsPortOpenError(cardlink::EngineResult opened) {
    return opened == cardlink::EngineResult::OpenFailed;
}
