#pragma once
// The dial request of a phonebook entry: the port of the entry's device, its options, its phone
// number, and the user name and password stored with it. Read from the phonebook, then built by
// a pure function, so that what a stored entry dials with can be checked without pppd.
#include <string>

#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/RasEntry.h"
#include "platform/ppp/RasResults.h"

struct DialCredentials {
    std::string userName;
    std::string password;  // handed to pppd over a pipe, nowhere else
};

// What the phonebook holds for a dial of one entry.
struct [[nodiscard]] StoredDialEntry {
    platform::RasResult result = platform::RasResult::Success;  // the phonebook's error, if any
    platform::RasEntry entry;
    std::string port;             // the device node of the entry's modem
    DialCredentials credentials;  // empty when none are stored or they cannot be read
};

// Success, the phonebook's error, or PortNotAvailable when the entry's modem is not there. A
// failure to read the stored credentials is no failure (they stay empty), as the dial then goes
// on with what the caller gave.
StoredDialEntry LookUpDialEntry(const std::string& phonebook, const std::string& entryName);

// The request that dials `entryName` of `phonebook` as its stored entry says, over `port`, with
// those credentials (a password pipe when there is a user name or a password). The peers file is
// the request's default; the dialer names the one in use.
platform::PppDialRequest DialRequestOf(const std::string& phonebook, const std::string& entryName,
                                       const platform::RasEntry& entry, const std::string& port,
                                       const DialCredentials& credentials);
