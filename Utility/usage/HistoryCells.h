#pragma once
// The texts of the history list and the totals sheet: dates "YYYY/MM/DD HH:MM:SS", the
// connection time "1時間00分00秒", byte counts with their unit, the charge "¥ 1,234" or "---".
#include <cstdint>
#include <string>

#include "platform/base/OleDate.h"
#include "usage/HistoryRowSet.h"

// The local time a stored date stands for; empty for no value and for a value that is no date.
std::string HistoryDateText(const platform::COleDateTime& date);
// A span in days, rounded to the second: "%d時間%02d分%02d秒" from one hour on, "%d分%02d秒" from
// one minute on, else "%d秒"; a negative span is the same text after a minus sign. Empty when
// days is not a number.
std::string HistoryDurationText(double days);
// Byte counts with unit, in kilobytes above 1 GiB; a negative count keeps its sign.
std::string HistoryBytesText(std::int64_t bytes);
// "¥ " and the amount with separators; "---" when negative (no valid plan).
std::string HistoryChargeText(std::int64_t yen);

// The list's text of one cell. A number column with no value shows "---"; a text that is no
// number is shown as it stands.
std::string HistoryCellText(const HistoryRowSet& rows, std::size_t row, int column);
// The export's text of one cell: dates as above, the duration in whole seconds, numbers as
// stored, empty for no value.
std::string HistoryExportText(const HistoryRowSet& rows, std::size_t row, int column);
// Whole seconds of a span in days, held inside 64 bits.
long long HistoryWholeSeconds(double days);

// The mark the history list shows in front of the entry of a connection made while roaming.
inline constexpr const char* kRoamingMark = "[ローミング] ";
// The list's text of one cell: HistoryCellText, the entry of a roaming connection marked.
std::string HistoryListCellText(const HistoryRowSet& rows, std::size_t row, int column);
