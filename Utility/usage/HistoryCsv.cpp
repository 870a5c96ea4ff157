#include "usage/HistoryCsv.h"

#include "usage/HistoryCells.h"
#include "usage/HistorySort.h"

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // Doubles a quote by writing it once more first: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string HistoryCsvHeader() {
    std::string out;
    for (int c = 0; c < kHistoryColumnCount; ++c) {
        if (c) out += ',';
        out += HistoryColumnName(c);
    }
    // The utility's own column after the file's: 1 for a connection made while roaming.
    return out + ",ROAMING\r\n";
}

std::string HistoryCsvLine(const HistoryRowSet& rows, std::size_t row) {
    std::string out;
    for (int c = 0; c < kHistoryColumnCount; ++c) {
        if (c) out += ',';
        out += CsvField(HistoryExportText(rows, row, c));
    }
    return out + (rows.Roaming(row) ? ",1\r\n" : ",\r\n");
}

std::vector<std::uint32_t> HistoryEndTimeOrder(const HistoryRowSet& rows) {
    return SortHistoryRows(rows, kHistoryColEnd, true);
}

std::string HistoryCsvText(const HistoryRowSet& rows) {
    std::string out = HistoryCsvHeader();
    for (std::uint32_t r : HistoryEndTimeOrder(rows)) out += HistoryCsvLine(rows, r);
    return out;
}
