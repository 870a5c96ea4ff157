#pragma once
// What the history windows tell the user when the history file could not be opened: the
// string of the open's result.
#include "usage/HistoryResult.h"

// The string id of the text for an open result other than HistoryResult::Ok.
int HistoryOpenMessageId(HistoryResult openResult);

// What the utility says on standard error at start when its history cannot record connections;
// empty when the open succeeded.
#include <string>
std::string HistoryUnusableText(const std::string& path, HistoryResult openResult);

// A connection's record that did not reach the history: what to say (empty when it was recorded
// or there was nothing to record) and the message's string id. A history that never opened is
// told by the open's result, the rest by the write's.
std::string HistoryRecordFailureText(const std::string& path, HistoryResult recordResult,
                                     HistoryResult openResult);
int HistoryRecordMessageId(HistoryResult recordResult, HistoryResult openResult);
