#include "usage/HistorySort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using platform::COleDateTime;

namespace {

template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Rank of a value's kind: no value, then a value that is no number (or date), then numbers.
int DateRank(const COleDateTime& d) {
    if (d.GetStatus() == COleDateTime::null) return 0;
    return d.IsValid() ? 2 : 1;
}

int CompareDates(const COleDateTime& a, const COleDateTime& b) {
    const int r = Order(DateRank(a), DateRank(b));
    if (r != 0 || DateRank(a) != 2) return r;
    return Order(a.LinearDays(), b.LinearDays());
}

int CompareSpans(const COleDateTime& a, const COleDateTime& b) {
    // A span is any number, also beyond the range of dates; a text there is no number.
    auto rank = [](const COleDateTime& d) {
        if (d.GetStatus() == COleDateTime::null) return 0;
        return std::isnan(d.m_dt) ? 1 : 2;
    };
    const int r = Order(rank(a), rank(b));
    if (r != 0 || rank(a) != 2) return r;
    return Order(a.m_dt, b.m_dt);
}

int CompareNumbers(const HistoryRowSet& rows, std::size_t a, std::size_t b, int column) {
    using Kind = HistoryRowSet::Kind;
    auto rank = [](Kind k) { return k == Kind::Null ? 0 : (k == Kind::Text ? 1 : 2); };
    const Kind ka = rows.NumberKind(a, column), kb = rows.NumberKind(b, column);
    const int r = Order(rank(ka), rank(kb));
    if (r != 0 || ka == Kind::Null) return r;
    if (ka == Kind::Text) return std::strcoll(rows.RawText(a, column).c_str(), rows.RawText(b, column).c_str());
    return Order(rows.Number(a, column), rows.Number(b, column));
}

// The rank and value of each row in one array, sorted in place: the rows' own records are
// spread over memory, the keys are not. False for a column holding texts that are no numbers
// (they compare by collation), which takes the general way.
bool SortByKeys(const HistoryRowSet& rows, int column, bool ascending,
                std::vector<std::uint32_t>& order) {
    struct Key {
        int rank;
        double value;    // dates and durations
        std::int64_t n;  // counts
        std::uint32_t row;
    };
    std::vector<Key> keys(rows.Size());
    const bool numbers = column > kHistoryColDuration;
    for (std::uint32_t r = 0; r < keys.size(); ++r) {
        Key k{0, 0.0, 0, r};
        if (numbers) {
            const HistoryRowSet::Kind kind = rows.NumberKind(r, column);
            if (kind == HistoryRowSet::Kind::Text) return false;
            if (kind == HistoryRowSet::Kind::Number) {
                k.rank = 2;
                k.n = rows.Number(r, column);
            }
        } else {
            const COleDateTime d = rows.Date(r, column);
            if (column == kHistoryColDuration) {
                k.rank = d.GetStatus() == COleDateTime::null ? 0 : (std::isnan(d.m_dt) ? 1 : 2);
                if (k.rank == 2) k.value = d.m_dt;
            } else {
                k.rank = DateRank(d);
                if (k.rank == 2) k.value = d.LinearDays();
            }
        }
        keys[r] = k;
    }
    // The row index decides between equal keys, so the order is the stable one either way.
    std::sort(keys.begin(), keys.end(), [ascending](const Key& a, const Key& b) {
        if (a.rank != b.rank || a.value != b.value || a.n != b.n) {
            const bool less = a.rank != b.rank    ? a.rank < b.rank
                              : a.value != b.value ? a.value < b.value
                                                   : a.n < b.n;
            return ascending ? less : !less;
        }
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].row;
    return true;
}

}  // namespace

int CompareHistoryRows(const HistoryRowSet& rows, std::size_t a, std::size_t b, int column) {
    switch (column) {
        case kHistoryColEntry: {
            const std::string *ea = rows.Entry(a), *eb = rows.Entry(b);
            if (!ea || !eb) return Order(ea != nullptr, eb != nullptr);
            if (ea == eb) return 0;  // the same interned name
            return std::strcoll(ea->c_str(), eb->c_str());
        }
        case kHistoryColStart:
        case kHistoryColEnd:
            return CompareDates(rows.Date(a, column), rows.Date(b, column));
        case kHistoryColDuration:
            return CompareSpans(rows.Date(a, column), rows.Date(b, column));
        default:
            if (column > kHistoryColDuration && column < kHistoryColumnCount)
                return CompareNumbers(rows, a, b, column);
            return 0;
    }
}

std::vector<std::uint32_t> SortHistoryRows(const HistoryRowSet& rows, int column, bool ascending) {
    std::vector<std::uint32_t> order(rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    if (column < 0 || column >= kHistoryColumnCount) return order;
    if (column == kHistoryColEntry) {
        // Collate each distinct name once; the rows then compare by rank.
        std::vector<std::uint32_t> ids(rows.EntryCount());
        std::iota(ids.begin(), ids.end(), 1u);
        std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::strcoll(rows.EntryName(a).c_str(), rows.EntryName(b).c_str()) < 0;
        });
        std::vector<std::uint32_t> rank(ids.size() + 1, 0);
        for (std::uint32_t i = 0; i < ids.size(); ++i) rank[ids[i]] = i + 1;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t ra = rank[rows.EntryId(a)], rb = rank[rows.EntryId(b)];
            return ascending ? ra < rb : rb < ra;
        });
        return order;
    }
    if (SortByKeys(rows, column, ascending, order)) return order;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = CompareHistoryRows(rows, a, b, column);
        return ascending ? c < 0 : c > 0;
    });
    return order;
}
