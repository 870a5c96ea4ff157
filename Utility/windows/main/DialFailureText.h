#pragma once
// A failed dial's message as the windows show it: the remote access layer's error, by the code
// the user sees (and may look up), in the string table's text.
#include <QString>

#include "platform/ppp/RasResults.h"

// The dial failed before it was connected.
QString DialFailedText(platform::RasResult error);
// The dial failed after the connecting dialog had gone.
QString DialAbortedText(platform::RasResult error);
// The text with what the user can mend at the machine for that cause, when it is one (no PPP,
// no pppd, pppd or the port closed to this user, the peers file missing); pppdRan: the failure
// came from a pppd that ran.
QString WithSetUpHint(const QString& text, platform::RasResult error, bool pppdRan);
