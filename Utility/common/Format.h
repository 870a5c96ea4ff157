#pragma once
// Display forms of byte counts and connection times.
#include <cstdint>
#include <string>
#include <string_view>

// digits: decimal digits of a non-negative number. With toKilo, a number above 1073741824 is
// shown in kilobytes (divided by 1024, remainder dropped). Commas separate thousands; addUnit
// appends " kBytes" or " Bytes". Returns whether the number was converted to kilobytes.
bool FormatByteCount(std::string& out, std::string_view digits, bool addUnit, bool toKilo);
bool FormatByteCount64(std::string& out, std::uint64_t value, bool addUnit, bool toKilo);

// "HH:MM:SS" with at least two digits of hours ("100:00:00" after 100 hours).
std::string FormatConnectionTime(std::uint64_t milliseconds);
