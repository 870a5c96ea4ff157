#pragma once
// Every row of the history held compactly for the history list and the export: 450,000 rows
// take some 40 MB. Numbers that are canonical decimal texts are kept as numbers; any other
// text of a number column (a hand-edited file) is kept as it is, so nothing shown or exported
// differs from the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "usage/HistoryRecord.h"
#include "usage/HistoryResult.h"

// The columns of RAS_HISTORY in table order; also the history list's column indexes.
enum HistoryColumn : int {
    kHistoryColEntry = 0,
    kHistoryColStart,
    kHistoryColEnd,
    kHistoryColDuration,
    kHistoryColSent,
    kHistoryColReceived,
    kHistoryColFreeLeft,
    kHistoryColCapLeft,
    kHistoryColCharge,
    kHistoryColumnCount
};

// The column names as the file has them ("ENTRY", ...).
const char* HistoryColumnName(int column);

class HistoryRowSet {
public:
    enum class Kind : std::uint8_t { Null, Number, Text };

    void Clear();
    void Append(const HistoryRecord& record);
    std::size_t Size() const { return rows_.size(); }

    // Entry column: nullptr for no value.
    const std::string* Entry(std::size_t row) const;
    // The distinct entry names: id 0 is no value, ids 1..EntryCount() name EntryName(id).
    std::uint32_t EntryId(std::size_t row) const { return rows_[row].entry; }
    std::uint32_t EntryCount() const { return static_cast<std::uint32_t>(entries_.size()); }
    const std::string& EntryName(std::uint32_t id) const { return entries_[id - 1]; }
    // Date columns (start, end) and the duration as their stored date/time values.
    platform::COleDateTime Date(std::size_t row, int column) const;
    // Number columns (sent ... charge).
    Kind NumberKind(std::size_t row, int column) const;
    std::int64_t Number(std::size_t row, int column) const;
    // The text of a number column that is not a canonical number.
    const std::string& RawText(std::size_t row, int column) const;
    // Made while roaming (the file's marks beside the history, CHistoryDb::ReadRoamingMarks).
    bool Roaming(std::size_t row) const { return row < roaming_.size() && roaming_[row] != 0; }
    // Marks every row whose stored TIME_END and ENTRY are a mark's.
    void ApplyRoamingMarks(const std::vector<std::pair<double, std::string>>& marks);

private:
    static constexpr int kNumbers = 5;
    struct Row {
        double dates[3];
        std::uint8_t dateStatus[3];
        Kind kinds[kNumbers];
        std::uint32_t entry;  // 0 = no value, else index + 1 into entries_
        std::int64_t numbers[kNumbers];
    };
    std::uint32_t Intern(const std::string& name);

    std::vector<Row> rows_;
    std::vector<std::string> entries_;
    std::unordered_map<std::string, std::uint32_t> entryIndex_;
    std::unordered_map<std::uint64_t, std::string> raw_;
    std::vector<std::uint8_t> roaming_;  // empty while nothing is marked
};

// Reads every row of the open history (in stored order) into rows, with the roaming marks; the result of the walk
// (HistoryResult::NotOpen, HistoryResult::EngineError, or HistoryResult::Ok). rows holds what was
// read either way.
class CHistoryDb;
[[nodiscard]] HistoryResult LoadHistoryRows(CHistoryDb& db, HistoryRowSet& rows);
