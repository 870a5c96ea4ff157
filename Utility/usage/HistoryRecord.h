#pragma once
// One row of RAS_HISTORY as the table recordset binds it: texts as strings (no value = empty
// optional), dates and the duration as date/time values with their status.
#include <optional>
#include <string>

#include "platform/base/OleDate.h"

struct HistoryRecord {
    std::optional<std::string> ENTRY;
    platform::COleDateTime TIME_START;
    platform::COleDateTime TIME_END;
    platform::COleDateTime TIME_DURATION;  // a span in days held as a date/time value
    std::optional<std::string> DATA_SEND;
    std::optional<std::string> DATA_RECV;
    std::optional<std::string> LEFT_FREE;
    std::optional<std::string> LEFT_LIMIT;
    std::optional<std::string> CHARGE;
};
