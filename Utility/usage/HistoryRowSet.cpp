#include "usage/HistoryRowSet.h"

#include <charconv>

#include "usage/CHistoryDb.h"

using platform::COleDateTime;

namespace {

// Must stay in the order of HistoryColumn, which indexes it.
const char* const kColumnNames[kHistoryColumnCount] = {
    "ENTRY",    "TIME_START", "TIME_END",   "TIME_DURATION", "DATA_SEND",
    "DATA_RECV", "LEFT_FREE", "LEFT_LIMIT", "CHARGE"};

// A number when the text is exactly the decimal form the utility writes.
bool CanonicalNumber(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    // Converting back and comparing rejects texts such as "007" or "-0", which would otherwise
    // lose their spelling. out may be set even when the result is false.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() &&
           std::to_string(out) == text;
}

}  // namespace

const char* HistoryColumnName(int column) {
    return column >= 0 && column < kHistoryColumnCount ? kColumnNames[column] : "";
}

void HistoryRowSet::Clear() {
    rows_.clear();
    entries_.clear();
    entryIndex_.clear();
    raw_.clear();
    roaming_.clear();
}

void HistoryRowSet::ApplyRoamingMarks(const std::vector<std::pair<double, std::string>>& marks) {
    if (marks.empty()) return;
    std::unordered_map<double, std::vector<const std::string*>> byEnd;
    for (const auto& [end, entry] : marks) byEnd[end].push_back(&entry);
    roaming_.assign(rows_.size(), 0);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto it = byEnd.find(rows_[r].dates[1]);
        const std::string* entry = Entry(r);
        if (it == byEnd.end() || !entry) continue;
        for (const std::string* e : it->second)
            if (*e == *entry) roaming_[r] = 1;
    }
}

std::uint32_t HistoryRowSet::Intern(const std::string& name) {
    const auto it = entryIndex_.find(name);
    if (it != entryIndex_.end()) return it->second;
    entries_.push_back(name);
    // Taken after the push, so the first name gets 1 and 0 stays free for no value.
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entryIndex_.emplace(name, index);
    return index;
}

void HistoryRowSet::Append(const HistoryRecord& r) {
    Row row{};
    row.entry = r.ENTRY ? Intern(*r.ENTRY) : 0;
    const COleDateTime* dates[3] = {&r.TIME_START, &r.TIME_END, &r.TIME_DURATION};
    for (int i = 0; i < 3; ++i) {
        row.dates[i] = dates[i]->m_dt;
        row.dateStatus[i] = static_cast<std::uint8_t>(dates[i]->GetStatus());
    }
    const std::optional<std::string>* numbers[kNumbers] = {&r.DATA_SEND, &r.DATA_RECV,
                                                           &r.LEFT_FREE, &r.LEFT_LIMIT, &r.CHARGE};
    for (int i = 0; i < kNumbers; ++i) {
        if (!*numbers[i]) {
            row.kinds[i] = Kind::Null;
        } else if (CanonicalNumber(**numbers[i], row.numbers[i])) {
            row.kinds[i] = Kind::Number;
        } else {
            row.kinds[i] = Kind::Text;
            // The row is not pushed yet, so rows_.size() is its index. For row 2 and CHARGE the
            // key is 2 * 5 + 4 = 14, which RawText computes again.
            raw_.emplace(rows_.size() * kNumbers + static_cast<std::uint64_t>(i), **numbers[i]);
        }
    }
    rows_.push_back(row);
}

const std::string* HistoryRowSet::Entry(std::size_t row) const {
    const std::uint32_t e = rows_[row].entry;
    // The pointer holds only until Clear or until an Append adds a new name, which may move the
    // strings.
    return e == 0 ? nullptr : &entries_[e - 1];
}

COleDateTime HistoryRowSet::Date(std::size_t row, int column) const {
    const int i = column - kHistoryColStart;
    COleDateTime d;
    d.m_dt = rows_[row].dates[i];
    d.SetStatus(static_cast<COleDateTime::DateTimeStatus>(rows_[row].dateStatus[i]));
    return d;
}

HistoryRowSet::Kind HistoryRowSet::NumberKind(std::size_t row, int column) const {
    return rows_[row].kinds[column - kHistoryColSent];
}

std::int64_t HistoryRowSet::Number(std::size_t row, int column) const {
    return rows_[row].numbers[column - kHistoryColSent];
}

const std::string& HistoryRowSet::RawText(std::size_t row, int column) const {
    // Static, so that a reference to it can be returned when no raw text is stored.
    static const std::string kNone;
    const auto it = raw_.find(row * kNumbers + static_cast<std::uint64_t>(column - kHistoryColSent));
    return it == raw_.end() ? kNone : it->second;
}

HistoryResult LoadHistoryRows(CHistoryDb& db, HistoryRowSet& rows) {
    rows.Clear();
    db.OpenTable();
    CDbHistoryAllRecordset* t = db.Table();
    if (!t) return HistoryResult::NotOpen;
    for (; !t->IsEOF(); t->MoveNext()) rows.Append(t->Current());
    const bool ok = t->IsOpen() && t->LastError().IsOk();
    db.CloseTable();
    if (!ok) return HistoryResult::EngineError;
    std::vector<std::pair<double, std::string>> marks;
    const HistoryResult marked = db.ReadRoamingMarks(marks);
    rows.ApplyRoamingMarks(marks);
    return marked;
}
