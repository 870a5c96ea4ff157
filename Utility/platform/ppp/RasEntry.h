#pragma once
// A phonebook entry as the dial-up side reads and writes it (the fields of the system's RASENTRY
// that are used), and its form in the phonebook file: one section per entry, one key per field.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// dwfOptions bits.
inline constexpr std::uint32_t kRaseoIpHeaderCompression = 0x00000008;
inline constexpr std::uint32_t kRaseoRemoteDefaultGateway = 0x00000010;
inline constexpr std::uint32_t kRaseoModemLights = 0x00000100;
inline constexpr std::uint32_t kRaseoSwCompression = 0x00000200;
inline constexpr std::uint32_t kRaseoPreviewPhoneNumber = 0x00200000;
inline constexpr std::uint32_t kRaseoSharedPhoneNumbers = 0x00800000;
inline constexpr std::uint32_t kRaseoPreviewUserPw = 0x01000000;
inline constexpr std::uint32_t kRaseoShowDialingProgress = 0x04000000;
inline constexpr std::uint32_t kRasnpIp = 0x00000004;   // dwfNetProtocols
inline constexpr std::uint32_t kRasfpPpp = 0x00000001;  // dwFramingProtocol

// One link of a multi-link entry.
struct RasSubEntry {
    std::string szDeviceType;
    std::string szDeviceName;
    std::string szLocalPhoneNumber;
};

struct RasEntry {
    std::uint32_t dwfOptions = 0;
    std::string szLocalPhoneNumber;
    std::string szDeviceType;
    std::string szDeviceName;
    std::uint32_t dwfNetProtocols = 0;
    std::uint32_t dwFramingProtocol = 0;
    std::uint32_t dwChannels = 0;
    std::uint32_t dwReserved1 = 0;
    std::uint32_t dwReserved2 = 0;
    std::uint32_t dwSubEntries = 0;  // links of a multi-link entry; subEntries holds them
    std::uint32_t dwDialMode = 0;
    std::uint32_t dwAlternateOffset = 0;
    std::array<std::uint8_t, 16> guidId{};
    std::vector<RasSubEntry> subEntries;  // written up to dwSubEntries; missing ones are empty
};

// The entry of section name in the file text. Absent or unreadable values read as zero or empty,
// so a hand-edited or damaged section still gives an entry.
RasEntry RasEntryFromIni(std::string_view text, std::string_view name);

// The section body holding entry, keeping every line of oldBody that is not one of the entry's
// own keys (the keys the utility writes itself, anything added by hand).
std::string RasEntrySectionBody(std::string_view oldBody, const RasEntry& entry,
                                std::string_view eol);

// False when a text field of the entry cannot be kept on one line of the file.
bool IsStorableEntry(const RasEntry& entry);

// A value as written to the file, quoted when the reader would otherwise trim or unquote it.
std::string IniQuotedValue(std::string_view value);

}  // namespace platform
