#include "platform/files/IniSections.h"

#include "platform/base/AsciiCase.h"
#include "platform/files/IniLines.h"

namespace platform {

namespace {

// A section's extent: header line index, first byte of the body, one past its last byte.
struct Extent {
    std::size_t header;
    std::size_t bodyBegin;
    std::size_t bodyEnd;
};

std::vector<Extent> ExtentsOf(const std::vector<IniLine>& lines, std::size_t textSize,
                              std::string_view section) {
    std::vector<Extent> out;
    std::optional<std::size_t> open;  // index into out of the section being read
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = IniHeaderName(lines[i].text);
        if (!name) continue;
        if (open) out[*open].bodyEnd = lines[i].begin;
        open.reset();
        if (EqualsNoCase(*name, section)) {
            out.push_back({i, lines[i].end, textSize});
            open = out.size() - 1;
        }
    }
    return out;
}

}  // namespace

bool IniSameSectionName(std::string_view a, std::string_view b) {
    return EqualsNoCase(a, b);
}

std::string IniLineEnding(std::string_view text) {
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return "\r\n";
    return (nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

std::vector<std::string> IniSectionNames(std::string_view text) {
    std::vector<std::string> names;
    for (const auto& line : IniLinesOf(text)) {
        auto name = IniHeaderName(line.text);
        if (!name) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualsNoCase(n, *name);
        if (!seen) names.emplace_back(*name);
    }
    return names;
}

std::optional<std::string> IniSectionBody(std::string_view text, std::string_view section) {
    auto extents = ExtentsOf(IniLinesOf(text), text.size(), section);
    if (extents.empty()) return std::nullopt;
    const Extent& e = extents.front();
    return std::string(text.substr(e.bodyBegin, e.bodyEnd - e.bodyBegin));
}

std::string IniWithSectionBody(std::string_view text, std::string_view section,
                               std::string_view body) {
    auto lines = IniLinesOf(text);
    auto extents = ExtentsOf(lines, text.size(), section);
    const std::string eol = IniLineEnding(text);
    std::string out;
    if (extents.empty()) {
        out.append(text);
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append("[").append(section).append("]").append(eol).append(body);
        return out;
    }
    const Extent& e = extents.front();
    const IniLine& header = lines[e.header];
    out.append(text.substr(0, header.end));
    if (header.end == text.size() && (text.empty() || text.back() != '\n')) out.append(eol);
    out.append(body);
    out.append(text.substr(e.bodyEnd));
    return out;
}

std::string IniWithoutSection(std::string_view text, std::string_view section) {
    auto lines = IniLinesOf(text);
    std::string out;
    std::size_t copied = 0;
    for (const Extent& e : ExtentsOf(lines, text.size(), section)) {
        out.append(text.substr(copied, lines[e.header].begin - copied));
        copied = e.bodyEnd;
    }
    out.append(text.substr(copied));
    return out;
}

std::string IniWithSectionRenamed(std::string_view text, std::string_view section,
                                  std::string_view newName) {
    auto lines = IniLinesOf(text);
    std::string out;
    std::size_t copied = 0;
    for (const Extent& e : ExtentsOf(lines, text.size(), section)) {
        const IniLine& header = lines[e.header];
        out.append(text.substr(copied, header.begin - copied));
        out.append("[").append(newName).append("]");
        out.append(text.substr(header.begin + header.text.size(),
                               header.end - header.begin - header.text.size()));
        copied = header.end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace platform
