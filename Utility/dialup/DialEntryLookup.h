#pragma once
// What a dial of a phonebook entry needs from the phonebook: the port of the entry's device,
// its options, the stored user name and password and the entry's phone number.
#include <string>

#include "platform/ppp/Ras.h"

// 0, or the phonebook's error. A failure to read the stored credentials is no failure (they
// stay empty), as the dial then goes on with what the caller gave.
int LookUpDialEntry(const std::string& phonebook, const std::string& entryName,
                    platform::RasDialTarget& target, platform::RasDialInput& stored);
