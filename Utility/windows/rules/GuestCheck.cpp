#include "windows/rules/GuestCheck.h"

#include <strings.h>

#include "platform/process/Accounts.h"

bool IsGuestUser(const AccountQueries& queries) {
    std::string name;
    if (!queries.userName || !queries.userName(name)) return false;
    if (::strcasecmp(name.c_str(), "Guest") == 0) return true;
    std::vector<std::string> groups;
    if (!queries.localGroups || !queries.localGroups(name, groups)) return false;
    for (const std::string& group : groups) {
        if (::strcasecmp(group.c_str(), "Guests") == 0) return true;
    }
    return false;
}

bool IsGuestUser() {
    return IsGuestUser({platform::GetProcessUserName, platform::GetUserLocalGroups});
}
