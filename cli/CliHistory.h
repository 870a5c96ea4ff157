#pragma once
// Recording a connection of zr5ka-cli's own in the data folder's history, as the utility
// records one when it ends.
#include <cstdint>
#include <string>

#include "usage/HistoryResult.h"

// Records the finished connection (ending now) with the running figures of its period and the
// settings file's plan; prints recorded=RESULT. The history's result.
[[nodiscard]] HistoryResult RecordFinishedConnection(const std::string& entry,
                                                     std::uint64_t milliseconds, std::int64_t sent,
                                                     std::int64_t received);
