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

// A stored entry name as shown: each control character (below 0x20, and 0x7f; a NUL too) as
// "\xNN", so a hand-made row never cuts or breaks a line.
std::string HistoryShownEntry(const std::string& name);
// A stored entry name as exported: the control characters left out.
std::string HistoryExportedEntry(const std::string& name);
// Whether a stored duration is a value to show: a valid span that the sums count (0 to 10 years);
// anything else (beyond the date range, a text, negative, huge) reads as no value.
bool HistoryDurationShown(const platform::COleDateTime& duration);

// The list's text of one cell. A number column with no value shows "---"; a text that is no
// number is shown as it stands.
std::string HistoryCellText(const HistoryRowSet& rows, std::size_t row, int column);
// The export's text of one cell: dates as above, the duration in whole seconds, numbers as
// stored, empty for no value; the entry name as HistoryExportedEntry gives it.
std::string HistoryExportText(const HistoryRowSet& rows, std::size_t row, int column);
// Whole seconds of a span in days, held inside 64 bits.
long long HistoryWholeSeconds(double days);

// The mark the history list shows in front of the entry of a connection made while roaming.
inline constexpr const char* kRoamingMark = "[ローミング] ";
// The list's text of one cell: HistoryCellText, the entry of a roaming connection marked.
std::string HistoryListCellText(const HistoryRowSet& rows, std::size_t row, int column);
