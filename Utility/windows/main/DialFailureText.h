#pragma once
// A failed dial's message as the windows show it: the remote access layer's error, by the code
// the user sees (and may look up), in the string table's text.
#include <QString>

#include "platform/ppp/RasResults.h"

// The dial failed before it was connected.
QString DialFailedText(platform::RasResult error);
// The dial failed after the connecting dialog had gone.
QString DialAbortedText(platform::RasResult error);
