#pragma once
// Cutting given characters off the ends of a text (by default blanks: space and tab).
#include <string_view>

namespace platform {

inline constexpr std::string_view kBlanks = " \t";

constexpr std::string_view TrimStart(std::string_view s, std::string_view chars = kBlanks) {
    while (!s.empty() && chars.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
    return s;
}

constexpr std::string_view TrimEnd(std::string_view s, std::string_view chars = kBlanks) {
    while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
    return s;
}

constexpr std::string_view Trim(std::string_view s, std::string_view chars = kBlanks) {
    return TrimEnd(TrimStart(s, chars), chars);
}

}  // namespace platform
