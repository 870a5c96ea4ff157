#include "dialup/EntryProperties.h"

#include <algorithm>

#include "platform/base/AsciiCase.h"
#include "platform/ppp/PppdArgs.h"

namespace {

// Changes the given bit and keeps the rest: with options 0x6 and bit 0x2, off gives 0x4 and on
// gives 0x6.
void SetOption(std::uint32_t& options, std::uint32_t bit, bool on) {
    options = on ? options | bit : options & ~bit;
}

}  // namespace

EntryProperties PropertiesOf(const platform::RasEntry& entry) {
    EntryProperties p;
    p.device = entry.szDeviceName;
    p.dialString = entry.szLocalPhoneNumber;
    p.defaultRoute = (entry.dwfOptions & platform::kRaseoRemoteDefaultGateway) != 0;
    p.ipHeaderCompression = (entry.dwfOptions & platform::kRaseoIpHeaderCompression) != 0;
    p.swCompression = (entry.dwfOptions & platform::kRaseoSwCompression) != 0;
    return p;
}

void ApplyProperties(const EntryProperties& p, platform::RasEntry& entry) {
    entry.szDeviceName = p.device;
    entry.szLocalPhoneNumber = p.dialString;
    SetOption(entry.dwfOptions, platform::kRaseoRemoteDefaultGateway, p.defaultRoute);
    SetOption(entry.dwfOptions, platform::kRaseoIpHeaderCompression, p.ipHeaderCompression);
    SetOption(entry.dwfOptions, platform::kRaseoSwCompression, p.swCompression);
}

std::vector<std::string> ModemChoices(const std::vector<platform::RasDevInfo>& devices,
                                      const std::string& current) {
    std::vector<std::string> names;
    // The type is matched by its beginning without regard to case, and a name that occurs twice is
    // offered once.
    for (const auto& d : devices)
        if (platform::BeginsWithNoCase(d.szDeviceType, "modem") &&
            std::find(names.begin(), names.end(), d.szDeviceName) == names.end())
            names.push_back(d.szDeviceName);
    // An empty current adds nothing, so without a modem the list comes back empty.
    if (!current.empty() && std::find(names.begin(), names.end(), current) == names.end())
        names.insert(names.begin(), current);
    return names;
}

bool IsAcceptedDialString(const std::string& dialString) {
    return platform::IsDialString(dialString);
}
