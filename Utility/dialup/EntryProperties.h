#pragma once
// What the entry-properties dialog shows and edits of a phonebook entry: the modem it dials
// through, its dial string, and the entry options our pppd dial honours. Pure functions.
#include <string>
#include <vector>

#include "platform/ppp/RasDevices.h"
#include "platform/ppp/RasEntry.h"

struct EntryProperties {
    std::string device;                // szDeviceName
    std::string dialString;            // szLocalPhoneNumber
    bool defaultRoute = false;         // RASEO_RemoteDefaultGateway: pppd "defaultroute"
    bool ipHeaderCompression = false;  // RASEO_IpHeaderCompression: without it "novj"
    bool swCompression = false;        // RASEO_SwCompression: without it "noccp"
};

EntryProperties PropertiesOf(const platform::RasEntry& entry);
// Into the entry read before; every other field and option stays as it was.
void ApplyProperties(const EntryProperties& properties, platform::RasEntry& entry);

// The modems to choose from: the RAS devices of type modem in their order, with the entry's
// own device first when it is not among them (a card that is not plugged in).
std::vector<std::string> ModemChoices(const std::vector<platform::RasDevInfo>& devices,
                                      const std::string& current);

// A dial string our dial takes (platform/ppp/PppdArgs.h): dial characters only, 1 to 128.
bool IsAcceptedDialString(const std::string& dialString);
