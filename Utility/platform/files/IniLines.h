#pragma once
// How the INI readers and writers see a file's lines: split at LF with a CR before it belonging
// to the ending, and a "[name]" header read the same way by the key functions (Ini.cpp) and the
// whole-section functions (IniSections.cpp), so that both agree on where a section begins.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Trim.h"

namespace platform {

// One line of the file: [begin, end) with its ending; text without it.
struct IniLine {
    std::size_t begin;
    std::size_t end;
    std::string_view text;
    std::size_t content() const { return begin + text.size(); }  // where the ending begins
};

inline std::vector<IniLine> IniLinesOf(std::string_view text) {
    std::vector<IniLine> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        std::string_view line = text.substr(pos, (nl == std::string_view::npos ? end : nl) - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back({pos, end, line});
        pos = end;
    }
    return out;
}

// The section name of a "[name]" line, if it is one (blanks around the line and the name are
// not part of it; what follows the first "]" is ignored).
inline std::optional<std::string_view> IniHeaderName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

}  // namespace platform
