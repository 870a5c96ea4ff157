#include "dialup/DialEntryLookup.h"

#include "platform/ppp/RasDeviceNames.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"

StoredDialEntry LookUpDialEntry(const std::string& phonebook, const std::string& entryName) {
    using platform::RasResult;
    StoredDialEntry out;
    out.result = platform::RasGetEntryProperties(phonebook, entryName, out.entry);
    if (out.result != RasResult::Success) return out;
    platform::RasDialParams credentials;
    credentials.szEntryName = entryName;
    bool saved = false;
    if (platform::RasGetEntryDialParams(phonebook, credentials, saved) == RasResult::Success)
        out.credentials = {credentials.szUserName, credentials.szPassword};
    out.port = platform::RasPortOfDevice(out.entry.szDeviceName);
    if (out.port.empty()) out.result = RasResult::PortNotAvailable;
    return out;
}

platform::PppDialRequest DialRequestOf(const std::string& phonebook, const std::string& entryName,
                                       const platform::RasEntry& entry, const std::string& port,
                                       const DialCredentials& credentials) {
    platform::PppDialRequest request;
    request.port = port;
    request.phoneNumber = entry.szLocalPhoneNumber;
    request.userName = credentials.userName;
    request.hasPassword = !credentials.userName.empty() || !credentials.password.empty();
    request.entryName = entryName;
    request.defaultRoute = (entry.dwfOptions & platform::kRaseoRemoteDefaultGateway) != 0;
    request.ipHeaderCompression = (entry.dwfOptions & platform::kRaseoIpHeaderCompression) != 0;
    request.swCompression = (entry.dwfOptions & platform::kRaseoSwCompression) != 0;
    request.deviceName = entry.szDeviceName;
    request.phonebook = phonebook;
    return request;
}
