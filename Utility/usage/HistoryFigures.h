#pragma once
// Which stored values a history row's figures count with. Rows can be written by other tools
// and by hand, so a figure is taken only when it is a plain non-negative whole number (a text
// of at most 15 digits: under 10^15) and a duration only when it lies from 0 to 10 years; any
// other value reads as no value, as a missing one does, and adds nothing to a sum.
#include <optional>
#include <string>

inline constexpr int kMaxFigureDigits = 15;
inline constexpr double kMaxDurationDays = 3660.0;

// The figure's text when it counts, else no value.
std::optional<std::string> CountedFigure(const std::optional<std::string>& stored);
bool IsCountedDuration(double days);

// The same rules as SQL expressions over a column or value: the INTEGER (REAL for the
// duration) it counts as, or NULL.
std::string CountedFigureSql(const std::string& value);
std::string CountedDurationSql(const std::string& value);
