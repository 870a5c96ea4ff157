#include "usage/HistoryCells.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "common/Format.h"
#include "usage/ConnectionFigures.h"
#include "usage/HistoryFigures.h"

using platform::COleDateTime;

namespace {

constexpr const char* kDateTimeFormat = "%Y/%m/%d %H:%M:%S";

// Digits with separators, and their sign.
std::string Signed(std::int64_t n, bool unit, bool kilo) {
    // Negating the smallest 64-bit value would overflow, so one is added before the negation and
    // again after it, as unsigned: for -5 that is -(-4) + 1 = 5.
    const std::uint64_t magnitude =
        n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    std::string out;
    FormatByteCount64(out, magnitude, unit, kilo);
    return n < 0 ? "-" + out : out;
}

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

bool IsNumberColumn(int column) {
    // Relies on the number columns standing side by side in HistoryColumn, from sent to charge.
    return column >= kHistoryColSent && column <= kHistoryColCharge;
}

}  // namespace

std::string HistoryShownEntry(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (!IsControl(c)) {
            out += c;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

std::string HistoryExportedEntry(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (!IsControl(c)) out += c;
    return out;
}

bool HistoryDurationShown(const COleDateTime& duration) {
    return duration.GetStatus() == COleDateTime::valid && IsCountedDuration(duration.m_dt);
}

std::string HistoryDateText(const COleDateTime& date) {
    const std::optional<platform::LocalTime> time = date.ToLocalTime();
    return time ? platform::FormatLocalTime(*time, kDateTimeFormat) : std::string();
}

long long HistoryWholeSeconds(double days) {
    const double s = std::round(days * 86400.0);
    // The checks come before the cast, because converting a NaN or a double outside the range of
    // long long is undefined. The limit 9.2e18 lies just under the largest value, about 9.22e18.
    if (std::isnan(s)) return 0;
    if (s >= 9.2e18) return std::numeric_limits<long long>::max();
    if (s <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(s);
}

std::string HistoryDurationText(double days) {
    if (std::isnan(days)) return {};
    const long long whole = HistoryWholeSeconds(days);
    // The magnitude; the smallest count has none of its own and shows as the largest.
    const unsigned long long s = whole < 0 ? static_cast<unsigned long long>(-(whole + 1)) + 1
                                           : static_cast<unsigned long long>(whole);
    // For 3725 seconds: h = 1, m = 62 % 60 = 2, sec = 5, shown as "1時間02分05秒".
    const unsigned long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
    char buf[64];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%llu時間%02llu分%02llu秒", h, m, sec);
    else if (m > 0)
        std::snprintf(buf, sizeof buf, "%llu分%02llu秒", m, sec);
    else
        std::snprintf(buf, sizeof buf, "%llu秒", sec);
    // The sign is taken from the rounded count, so a tiny negative span that rounds to zero shows
    // as "0秒" without a minus.
    return (whole < 0 ? "-" : "") + std::string(buf);
}

std::string HistoryBytesText(std::int64_t bytes) {
    return Signed(bytes, true, true);
}

std::string HistoryChargeText(std::int64_t yen) {
    if (yen < 0) return kNoChargeText;
    return kChargePrefix + Signed(yen, false, false);
}

std::string HistoryCellText(const HistoryRowSet& rows, std::size_t row, int column) {
    if (column == kHistoryColEntry) {
        const std::string* e = rows.Entry(row);
        return e ? HistoryShownEntry(*e) : std::string();
    }
    if (column == kHistoryColStart || column == kHistoryColEnd)
        return HistoryDateText(rows.Date(row, column));
    if (column == kHistoryColDuration) {
        const COleDateTime d = rows.Date(row, column);
        return HistoryDurationShown(d) ? HistoryDurationText(d.m_dt) : std::string();
    }
    if (!IsNumberColumn(column)) return {};
    switch (rows.NumberKind(row, column)) {
        case HistoryRowSet::Kind::Null:
            return kNoChargeText;
        case HistoryRowSet::Kind::Text:
            return rows.RawText(row, column);
        case HistoryRowSet::Kind::Number:
            break;
    }
    const std::int64_t n = rows.Number(row, column);
    return column == kHistoryColCharge ? HistoryChargeText(n) : HistoryBytesText(n);
}

std::string HistoryExportText(const HistoryRowSet& rows, std::size_t row, int column) {
    if (column == kHistoryColEntry) {
        const std::string* e = rows.Entry(row);
        return e ? HistoryExportedEntry(*e) : std::string();
    }
    if (column == kHistoryColStart || column == kHistoryColEnd)
        return HistoryDateText(rows.Date(row, column));
    if (column == kHistoryColDuration) {
        const COleDateTime d = rows.Date(row, column);
        if (!HistoryDurationShown(d)) return {};
        return std::to_string(HistoryWholeSeconds(d.m_dt));
    }
    if (!IsNumberColumn(column)) return {};
    switch (rows.NumberKind(row, column)) {
        case HistoryRowSet::Kind::Null:
            return {};
        case HistoryRowSet::Kind::Text:
            return rows.RawText(row, column);
        case HistoryRowSet::Kind::Number:
            break;
    }
    return std::to_string(rows.Number(row, column));
}

std::string HistoryListCellText(const HistoryRowSet& rows, std::size_t row, int column) {
    std::string text = HistoryCellText(rows, row, column);
    if (column == kHistoryColEntry && rows.Roaming(row)) text.insert(0, kRoamingMark);
    return text;
}
