#pragma once
// The process's user name and the local groups of a user.
#include <string>
#include <vector>

namespace platform {

// The name of the process's effective user (getpwuid). False when it has no name.
bool GetProcessUserName(std::string& name);

// Every group the user belongs to: the primary group and the supplementary ones (getgrouplist),
// by name; a group without a name is left out. False when the user is unknown.
bool GetUserLocalGroups(const std::string& userName, std::vector<std::string>& groups);

}  // namespace platform
