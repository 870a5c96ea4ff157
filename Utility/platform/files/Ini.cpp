#include "platform/files/Ini.h"

#include <vector>

#include "platform/base/AsciiCase.h"
#include "platform/files/FileIo.h"
#include "platform/files/IniLines.h"
#include "platform/files/IniSections.h"
#include "platform/base/Trim.h"

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

struct KeyLine {
    std::string_view name;
    std::size_t nameBegin, nameEnd;  // offsets within the line
    std::string_view value;
};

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

Location Locate(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i].text;
        if (auto name = IniHeaderName(line)) {
            if (loc.sectionFound) break;  // the first section of that name counts
            inSection = EqualsNoCase(*name, section);
            if (inSection) {
                loc.sectionFound = true;
                loc.sectionLine = loc.lastKeyLine = i;
            }
            continue;
        }
        if (!inSection) continue;
        if (auto kl = ParseKeyLine(line)) {
            loc.lastKeyLine = i;
            if (!loc.keyLine && EqualsNoCase(kl->name, key)) loc.keyLine = i;
        }
    }
    return loc;
}

}  // namespace

std::optional<std::string> IniFind(std::string_view text, std::string_view section,
                                   std::string_view key) {
    auto lines = IniLinesOf(text);
    Location loc = Locate(lines, section, key);
    if (!loc.keyLine) return std::nullopt;
    const IniLine& l = lines[*loc.keyLine];
    std::string_view value = ParseKeyLine(l.text)->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniWithValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    auto lines = IniLinesOf(text);
    Location loc = Locate(lines, section, key);
    const std::string eol = IniLineEnding(text);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (loc.keyLine) {
        const IniLine& l = lines[*loc.keyLine];
        auto kl = *ParseKeyLine(l.text);
        out.append(text.substr(0, l.begin + kl.nameEnd));
        out.append("=").append(value);
        out.append(text.substr(l.content()));
        return out;
    }
    if (loc.sectionFound) {
        const IniLine& after = lines[loc.lastKeyLine];
        out.append(text.substr(0, after.end));
        if (after.end == after.content()) out.append(eol);  // the last line had no ending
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
    missing = st == ReadStatus::Missing;
    return st == ReadStatus::Ok;
}
}  // namespace

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue, const std::string& path) {
    std::string value = GetPrivateProfileString(section, key, "", path);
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
    return ReplaceFileAtomically(path, IniWithValue(text, section, key, value), 0660);
}

bool WritePrivateProfileInt(std::string_view section, std::string_view key, std::int32_t value,
                            const std::string& path) {
    return WritePrivateProfileString(section, key, std::to_string(value), path);
}

}  // namespace platform
