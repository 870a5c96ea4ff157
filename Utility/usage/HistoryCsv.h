#pragma once
// The history as CSV (RFC 4180): a header line of the column names, then one line per row in
// TIME_END order, CRLF line ends, UTF-8. A field holding a comma, a quote or a line break is
// quoted, its quotes doubled. Dates "YYYY/MM/DD HH:MM:SS", the duration in whole seconds,
// numbers as stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "usage/HistoryRowSet.h"

std::string CsvField(std::string_view text);
std::string HistoryCsvHeader();
std::string HistoryCsvLine(const HistoryRowSet& rows, std::size_t row);
// The rows in TIME_END order (rows without an end first), ties in stored order.
std::vector<std::uint32_t> HistoryEndTimeOrder(const HistoryRowSet& rows);
// The whole text.
std::string HistoryCsvText(const HistoryRowSet& rows);

enum class HistoryCsvResult : std::int32_t {
    Ok = 0,
    CannotCreate = 1,  // no file can be made in the folder (missing, not writable)
    WriteFailed = 2,   // writing or renaming failed (disk full, ...); nothing is left
    NotAFile = 3,      // the path names something that is not a regular file
};

// What writing the CSV came to: the result, and the errno of the failing call (0 when written),
// which the user is told.
struct [[nodiscard]] HistoryCsvWrite {
    HistoryCsvResult result = HistoryCsvResult::Ok;
    int osError = 0;
};

// Writes the CSV to path: a temporary file beside it, flushed, then renamed over path, so a
// failure leaves no file or the old one.
[[nodiscard]] HistoryCsvWrite WriteHistoryCsv(const HistoryRowSet& rows, const std::string& path);
