#include "dialup/DialEntryLookup.h"

#include "platform/ppp/RasDeviceNames.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"

namespace {
constexpr int kPortNotAvailable = 633;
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
    target.port = platform::RasPortOfDevice(entry.szDeviceName);
    return target.port.empty() ? kPortNotAvailable : 0;
}
