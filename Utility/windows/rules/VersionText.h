#pragma once
// The utility's version as the version dialog shows it.
#include <string>
#include <string_view>

// "%d.%02d" of the first two numbers of a dotted version ("2.5.0.0" -> "2.05", "3.12.0" ->
// "3.12"); a missing number counts as 0.
std::string FormatUtilityVersion(std::string_view dotted);
