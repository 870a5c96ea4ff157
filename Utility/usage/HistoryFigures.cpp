/*
 * Decides which stored figures and durations count, once in C++ and once as SQL text. The two
 * forms have to change together, or sums made by the database would differ from those made here.
 */
#include "usage/HistoryFigures.h"

std::optional<std::string> CountedFigure(const std::optional<std::string>& stored) {
    if (!stored || stored->empty() || stored->size() > kMaxFigureDigits) return std::nullopt;
    for (char c : *stored)
        if (c < '0' || c > '9') return std::nullopt;
    return stored;
}

bool IsCountedDuration(double days) {
    // NaN fails both comparisons and so does not count.
    return days >= 0.0 && days <= kMaxDurationDays;
}

// v is pasted in several times as SQL, so it must be a column or an expression. With no ELSE,
// other values give NULL.
std::string CountedFigureSql(const std::string& v) {
    // Stored as text (the columns' affinity); a number put there by hand counts the same way.
    return "(CASE WHEN typeof(" + v + ") = 'text' AND length(" + v + ") BETWEEN 1 AND " +
           std::to_string(kMaxFigureDigits) + " AND " + v + " NOT GLOB '*[^0-9]*' THEN CAST(" +
           v + " AS INTEGER) WHEN typeof(" + v + ") = 'integer' AND " + v +
           " BETWEEN 0 AND 999999999999999 THEN " + v + " END)";
}

std::string CountedDurationSql(const std::string& v) {
    return "(CASE WHEN typeof(" + v + ") IN ('real','integer') AND " + v + " >= 0 AND " + v +
           " <= " + std::to_string(static_cast<int>(kMaxDurationDays)) + " THEN " + v + " END)";
}
