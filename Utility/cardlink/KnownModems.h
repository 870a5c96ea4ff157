#pragma once
// The modems the card link knows by their USB numbers, with the RAS device names their drivers
// give them: the card's own modem and the modules accepted with AcceptOtherModems.
#include "platform/devices/ModemNames.h"

namespace cardlink {

// Hands the table to the platform layer's device listing; every program calls it at start-up.
void RegisterKnownModems();

}  // namespace cardlink
