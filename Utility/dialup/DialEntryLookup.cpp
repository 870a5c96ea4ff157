#include "dialup/DialEntryLookup.h"

#if __has_include("platform/RasPhonebook.h") && __has_include("platform/Devices.h")
#include <strings.h>

#include <vector>

#include "platform/Devices.h"
#include "platform/RasDialParams.h"
#include "platform/RasPhonebook.h"

namespace {

constexpr int kPortNotAvailable = 633;

// The port of a RAS device: a device node names itself; a modem name is looked up.
std::string PortOfDevice(const std::string& deviceName) {
    if (deviceName.rfind("/dev/", 0) == 0) return deviceName;
    std::vector<platform::DeviceInfo> ports;
    if (!platform::EnumerateModemPorts(ports)) return {};
    for (const auto& p : ports)
        if (::strcasecmp(p.modemName.c_str(), deviceName.c_str()) == 0) return p.portName;
    return {};
}

}  // namespace

int LookUpDialEntry(const std::string& phonebook, const std::string& entryName,
                    platform::RasDialTarget& target, platform::RasDialInput& stored) {
    platform::RasEntry entry;
    if (int rc = platform::RasGetEntryProperties(phonebook, entryName, entry)) return rc;
    platform::RasDialParams credentials;
    credentials.szEntryName = entryName;
    bool saved = false;
    if (platform::RasGetEntryDialParams(phonebook, credentials, saved) == 0) {
        stored.szUserName = credentials.szUserName;
        stored.szPassword = credentials.szPassword;
    }
    stored.szPhoneNumber = entry.szLocalPhoneNumber;
    target.phonebook = phonebook;
    target.deviceName = entry.szDeviceName;
    target.defaultRoute = (entry.dwfOptions & platform::kRaseoRemoteDefaultGateway) != 0;
    target.ipHeaderCompression = (entry.dwfOptions & platform::kRaseoIpHeaderCompression) != 0;
    target.swCompression = (entry.dwfOptions & platform::kRaseoSwCompression) != 0;
    target.port = PortOfDevice(entry.szDeviceName);
    return target.port.empty() ? kPortNotAvailable : 0;
}

#else
// Without the phonebook layer no entry can be found.
int LookUpDialEntry(const std::string&, const std::string&, platform::RasDialTarget&,
                    platform::RasDialInput&) {
    return 623;
}
#endif
