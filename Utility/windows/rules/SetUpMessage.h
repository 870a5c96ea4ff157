#pragma once
// The start-up's message for a set-up problem the user can mend: the write error's own words,
// then what is wrong and what to do, in the utility's Japanese.
#include <string>

#include "common/DataFolderAccess.h"
#include "platform/ppp/RasResults.h"

std::string DataFolderProblemMessage(DataFolderProblem problem, const std::string& folder,
                                     const char* group, const std::string& user);

// What a failed dial's message adds for a cause the user can mend at the machine (no PPP in the
// kernel, no pppd, pppd or the port closed to this user, the peers file missing), in the
// utility's Japanese; empty for other causes. pppdRan: the failure came from a pppd that ran (a
// 623 is then its peers file, not an entry the phonebook lacks).
std::string DialSetUpHint(platform::RasResult error, bool pppdRan, const std::string& user,
                          const char* group, const std::string& peersName);
