#pragma once
// What the history windows tell the user when the history file could not be opened: the
// string of the open's result.
#include <cstdint>

// The string id of the text for an open result other than kHistoryOk.
int HistoryOpenMessageId(std::int32_t openResult);
