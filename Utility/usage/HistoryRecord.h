#pragma once
// One row of RAS_HISTORY as the table recordset binds it: texts as strings (no value = empty
// optional), dates and the duration as the stored automation dates with their status (a row of
// a hand-edited file may hold no number, a fraction of a second or a value beyond the calendar:
// it is listed, sorted and copied as it stands; HistoryDateText gives its local time).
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
