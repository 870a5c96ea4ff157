#include "platform/IniSections.h"

#include "platform/AsciiCase.h"

namespace platform {

namespace {

// One line of the file: [begin, end) with its ending, text without it.
struct TextLine {
    std::size_t begin;
    std::size_t end;
    std::string_view text;
};

std::vector<TextLine> LinesOf(std::string_view text) {
    std::vector<TextLine> out;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        std::string_view line = text.substr(pos, (nl == std::string_view::npos ? end : nl) - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back({pos, end, line});
        pos = end;
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The name of a header line, read as the private-profile functions read it.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(line.substr(1, close - 1));
}

// A section's extent: header line index, first byte of the body, one past its last byte.
struct Extent {
    std::size_t header;
    std::size_t bodyBegin;
    std::size_t bodyEnd;
};

std::vector<Extent> ExtentsOf(const std::vector<TextLine>& lines, std::size_t textSize,
                              std::string_view section) {
    std::vector<Extent> out;
    std::optional<std::size_t> open;  // index into out of the section being read
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = HeaderName(lines[i].text);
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
    for (const auto& line : LinesOf(text)) {
        auto name = HeaderName(line.text);
        if (!name) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualsNoCase(n, *name);
        if (!seen) names.emplace_back(*name);
    }
    return names;
}

std::optional<std::string> IniSectionBody(std::string_view text, std::string_view section) {
    auto extents = ExtentsOf(LinesOf(text), text.size(), section);
    if (extents.empty()) return std::nullopt;
    const Extent& e = extents.front();
    return std::string(text.substr(e.bodyBegin, e.bodyEnd - e.bodyBegin));
}

std::string IniWithSectionBody(std::string_view text, std::string_view section,
                               std::string_view body) {
    auto lines = LinesOf(text);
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
    const TextLine& header = lines[e.header];
    out.append(text.substr(0, header.end));
    if (header.end == text.size() && (text.empty() || text.back() != '\n')) out.append(eol);
    out.append(body);
    out.append(text.substr(e.bodyEnd));
    return out;
}

std::string IniWithoutSection(std::string_view text, std::string_view section) {
    auto lines = LinesOf(text);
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
    auto lines = LinesOf(text);
    std::string out;
    std::size_t copied = 0;
    for (const Extent& e : ExtentsOf(lines, text.size(), section)) {
        const TextLine& header = lines[e.header];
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
