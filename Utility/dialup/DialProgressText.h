#pragma once
// The connecting dialog's text for each step a dial reports.
#include "platform/ppp/RasTypes.h"

// The string id of the step's progress text, 0 for a step that has none.
int DialProgressText(platform::DialStep step);
