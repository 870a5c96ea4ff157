#include "platform/ppp/RasEntry.h"

#include <cstdio>
#include <optional>

#include "platform/base/AsciiCase.h"
#include "platform/files/Ini.h"
#include "platform/files/IniSections.h"
#include "platform/ppp/RasNameRule.h"

namespace platform {

namespace {

// The keys of an entry's own fields, in the order they are written.
constexpr std::string_view kOptions = "Options";
constexpr std::string_view kDeviceType = "DeviceType";
constexpr std::string_view kDeviceName = "DeviceName";
constexpr std::string_view kNetProtocols = "NetProtocols";
constexpr std::string_view kFramingProtocol = "FramingProtocol";
constexpr std::string_view kPhoneNumber = "PhoneNumber";
constexpr std::string_view kChannels = "Channels";
constexpr std::string_view kReserved1 = "Reserved1";
constexpr std::string_view kReserved2 = "Reserved2";
constexpr std::string_view kDialMode = "DialMode";
constexpr std::string_view kAlternateOffset = "AlternateOffset";
constexpr std::string_view kGuid = "Guid";
constexpr std::string_view kSubEntries = "SubEntries";
constexpr std::string_view kOwnKeys[] = {
    kOptions,         kDeviceType, kDeviceName, kNetProtocols, kFramingProtocol,
    kPhoneNumber,     kChannels,   kReserved1,  kReserved2,    kDialMode,
    kAlternateOffset, kGuid,       kSubEntries};
// Sub-entry keys are "Sub<n>" followed by one of these.
constexpr std::string_view kSubFields[] = {kDeviceType, kDeviceName, kPhoneNumber};
constexpr std::uint32_t kMaxSubEntries = 64;  // a damaged count must not make us read forever

bool IsSubEntryKey(std::string_view key) {
    if (key.size() < 4 || !EqualsNoCase(key.substr(0, 3), "Sub")) return false;
    std::size_t i = 3;
    while (i < key.size() && key[i] >= '0' && key[i] <= '9') ++i;
    if (i == 3) return false;
    for (auto field : kSubFields)
        if (EqualsNoCase(key.substr(i), field)) return true;
    return false;
}

bool IsOwnKey(std::string_view key) {
    for (auto k : kOwnKeys)
        if (EqualsNoCase(key, k)) return true;
    return IsSubEntryKey(key);
}

std::string SubKey(std::size_t index, std::string_view field) {
    return "Sub" + std::to_string(index) + std::string(field);
}

std::string Hex(const std::array<std::uint8_t, 16>& bytes) {
    std::string out;
    char two[3];
    for (auto b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out.append(two);
    }
    return out;
}

std::array<std::uint8_t, 16> GuidFromHex(std::string_view text) {
    std::array<std::uint8_t, 16> out{};
    if (text.size() != 32) return out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = AsciiLower(c);
        return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    };
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return {};
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

}  // namespace

std::string IniQuotedValue(std::string_view value) {
    auto needsQuotes = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    if (!value.empty() && (needsQuotes(value.front()) || needsQuotes(value.back())))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

RasEntry RasEntryFromIni(std::string_view text, std::string_view name) {
    // Only the entry's own section is searched key by key, not the whole file each time.
    const std::string section = "[e]\n" + IniSectionBody(text, name).value_or("");
    auto str = [&](std::string_view key) { return IniFind(section, "e", key).value_or(""); };
    auto num = [&](std::string_view key) {
        return static_cast<std::uint32_t>(ParseProfileInt(str(key)));
    };
    RasEntry e;
    e.dwfOptions = num(kOptions);
    e.szDeviceType = str(kDeviceType);
    e.szDeviceName = str(kDeviceName);
    e.dwfNetProtocols = num(kNetProtocols);
    e.dwFramingProtocol = num(kFramingProtocol);
    e.szLocalPhoneNumber = str(kPhoneNumber);
    e.dwChannels = num(kChannels);
    e.dwReserved1 = num(kReserved1);
    e.dwReserved2 = num(kReserved2);
    e.dwDialMode = num(kDialMode);
    e.dwAlternateOffset = num(kAlternateOffset);
    e.guidId = GuidFromHex(str(kGuid));
    e.dwSubEntries = num(kSubEntries);
    if (e.dwSubEntries > kMaxSubEntries) e.dwSubEntries = 0;  // damaged: treat as single-link
    for (std::uint32_t i = 1; i <= e.dwSubEntries; ++i)
        e.subEntries.push_back({str(SubKey(i, kDeviceType)), str(SubKey(i, kDeviceName)),
                                str(SubKey(i, kPhoneNumber))});
    return e;
}

std::string RasEntrySectionBody(std::string_view oldBody, const RasEntry& e, std::string_view eol) {
    std::string body;
    auto put = [&](std::string_view key, std::string_view value) {
        body.append(key).append("=").append(IniQuotedValue(value)).append(eol);
    };
    auto putNum = [&](std::string_view key, std::uint32_t value) {
        put(key, std::to_string(static_cast<std::int32_t>(value)));
    };
    putNum(kOptions, e.dwfOptions);
    put(kDeviceType, e.szDeviceType);
    put(kDeviceName, e.szDeviceName);
    putNum(kNetProtocols, e.dwfNetProtocols);
    putNum(kFramingProtocol, e.dwFramingProtocol);
    put(kPhoneNumber, e.szLocalPhoneNumber);
    putNum(kChannels, e.dwChannels);
    putNum(kReserved1, e.dwReserved1);
    putNum(kReserved2, e.dwReserved2);
    putNum(kDialMode, e.dwDialMode);
    putNum(kAlternateOffset, e.dwAlternateOffset);
    put(kGuid, Hex(e.guidId));
    const std::uint32_t subs = e.dwSubEntries > kMaxSubEntries ? 0 : e.dwSubEntries;
    putNum(kSubEntries, subs);
    for (std::uint32_t i = 1; i <= subs; ++i) {
        RasSubEntry s = i <= e.subEntries.size() ? e.subEntries[i - 1] : RasSubEntry{};
        put(SubKey(i, kDeviceType), s.szDeviceType);
        put(SubKey(i, kDeviceName), s.szDeviceName);
        put(SubKey(i, kPhoneNumber), s.szLocalPhoneNumber);
    }
    // Keep the other lines (the utility's own keys, hand-made ones) as they stand.
    for (std::size_t pos = 0; pos < oldBody.size();) {
        std::size_t nl = oldBody.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? oldBody.size() : nl + 1;
        std::string_view line = oldBody.substr(pos, end - pos);
        pos = end;
        std::size_t eq = line.find('=');
        std::string_view key = line.substr(0, eq == std::string_view::npos ? 0 : eq);
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        if (!key.empty() && IsOwnKey(key)) continue;
        std::string_view text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (text.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank lines
        body.append(text).append(eol);
    }
    return body;
}

bool IsStorableEntry(const RasEntry& e) {
    for (const std::string* s : {&e.szDeviceType, &e.szDeviceName, &e.szLocalPhoneNumber})
        if (!IsStorableValue(*s)) return false;
    for (const auto& sub : e.subEntries)
        for (const std::string* s : {&sub.szDeviceType, &sub.szDeviceName, &sub.szLocalPhoneNumber})
            if (!IsStorableValue(*s)) return false;
    return true;
}

}  // namespace platform
