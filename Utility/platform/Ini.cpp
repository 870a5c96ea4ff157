#include "platform/Ini.h"

#include <vector>

#include "platform/FileIo.h"

namespace platform {

namespace {

struct Line {
    std::size_t begin;    // first byte of the line
    std::size_t content;  // end of the line's text, before its line ending
    std::size_t end;      // one past the line ending
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        std::size_t content = nl == std::string_view::npos ? text.size() : nl;
        if (content > pos && text[content - 1] == '\r') --content;
        lines.push_back({pos, content, end});
        pos = end;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The section name of a "[name]" line, if it is one.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Name and value are views into the line given to ParseKeyLine and must not outlive its text.
struct KeyLine {
    std::string_view name;
    std::size_t nameBegin, nameEnd;  // offsets within the line
    std::string_view value;
};

// Splits at the first '=', so a value may contain more of them: " Name = a=b" gives the name
// "Name", with offsets 1 and 5, and the value "a=b". A line without '=' or with a blank name is no
// key line.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::size_t b = 0, e = eq;
    while (b < e && IsBlank(line[b])) ++b;
    while (e > b && IsBlank(line[e - 1])) --e;
    if (b == e) return std::nullopt;
    return KeyLine{line.substr(b, e - b), b, e, Trim(line.substr(eq + 1))};
}

struct Location {
    bool sectionFound = false;
    std::size_t sectionLine = 0;  // index of the "[section]" line
    std::size_t lastKeyLine = 0;  // index of its last key line (or the section line)
    std::optional<std::size_t> keyLine;
};

Location Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = text.substr(lines[i].begin, lines[i].content - lines[i].begin);
        if (auto name = SectionName(line)) {
            if (loc.sectionFound) break;  // the first section of that name counts
            inSection = EqualNoCase(*name, section);
            if (inSection) {
                loc.sectionFound = true;
                loc.sectionLine = loc.lastKeyLine = i;
            }
            continue;
        }
        if (!inSection) continue;
        if (auto kl = ParseKeyLine(line)) {
            loc.lastKeyLine = i;
            if (!loc.keyLine && EqualNoCase(kl->name, key)) loc.keyLine = i;
        }
    }
    return loc;
}

std::string_view LineEnding(std::string_view text, const std::vector<Line>& lines) {
    if (lines.empty()) return "\r\n";
    const Line& first = lines.front();
    std::string_view ending = text.substr(first.content, first.end - first.content);
    return ending.empty() ? std::string_view("\r\n") : ending;
}

}  // namespace

std::optional<std::string> IniFind(std::string_view text, std::string_view section,
                                   std::string_view key) {
    auto lines = SplitLines(text);
    Location loc = Locate(text, lines, section, key);
    if (!loc.keyLine) return std::nullopt;
    const Line& l = lines[*loc.keyLine];
    std::string_view value = ParseKeyLine(text.substr(l.begin, l.content - l.begin))->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniWithValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    auto lines = SplitLines(text);
    Location loc = Locate(text, lines, section, key);
    std::string_view eol = LineEnding(text, lines);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (loc.keyLine) {
        const Line& l = lines[*loc.keyLine];
        auto kl = *ParseKeyLine(text.substr(l.begin, l.content - l.begin));
        out.append(text.substr(0, l.begin + kl.nameEnd));
        out.append("=").append(value);
        out.append(text.substr(l.content));
        return out;
    }
    if (loc.sectionFound) {
        const Line& after = lines[loc.lastKeyLine];
        out.append(text.substr(0, after.end));
        if (after.end == after.content) out.append(eol);  // the last line had no ending
        out.append(key).append("=").append(value).append(eol);
        out.append(text.substr(after.end));
        return out;
    }
    out.append(text);
    if (!text.empty() && text.back() != '\n') out.append(eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

// Computes in unsigned arithmetic, where overflow wraps instead of being undefined: "4294967295"
// gives -1. "-12abc" gives -12, because the first other character ends the number.
std::int32_t ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::uint32_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) v = 0u - v;
    return static_cast<std::int32_t>(v);
}

namespace {
// Reads the file's text; false when it is missing or cannot be used (then nothing is written).
bool LoadProfile(const std::string& path, std::string& text, bool& missing) {
    ReadStatus st = ReadWholeFile(path, text, kMaxProfileBytes);
    // Keeps a file that does not exist apart from one that cannot be used, which the writer treats
    // differently.
    missing = st == ReadStatus::Missing;
    return st == ReadStatus::Ok;
}
}  // namespace

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue, const std::string& path) {
    std::string value = GetPrivateProfileString(section, key, "", path);
    // The empty default marks "nothing found", so a key that is present with an empty value also
    // gives defaultValue. A value without digits such as "abc" is not empty and gives 0.
    return value.empty() ? defaultValue : ParseProfileInt(value);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path) {
    std::string text;
    bool missing = false;
    if (!LoadProfile(path, text, missing)) return std::string(defaultValue);
    auto v = IniFind(text, section, key);
    return v ? *v : std::string(defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path) {
    // A name or value with a line break would add lines the next read takes for others.
    for (std::string_view s : {section, key, value})
        if (s.find_first_of("\r\n") != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
        return false;
    std::string text;
    bool missing = false;
    if (!LoadProfile(path, text, missing) && !missing) return false;
    return ReplaceFileAtomically(path, IniWithValue(text, section, key, value), 0666);
}

bool WritePrivateProfileInt(std::string_view section, std::string_view key, std::int32_t value,
                            const std::string& path) {
    return WritePrivateProfileString(section, key, std::to_string(value), path);
}

}  // namespace platform
