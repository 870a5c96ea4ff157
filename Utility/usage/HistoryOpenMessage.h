#pragma once
// What the history windows tell the user when the history file could not be opened: the
// string of the open's result.
#include "usage/HistoryResult.h"

// The string id of the text for an open result other than HistoryResult::Ok.
int HistoryOpenMessageId(HistoryResult openResult);
