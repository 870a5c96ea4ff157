#pragma once
// The start-up check that refuses guest accounts.
#include <functional>
#include <string>
#include <vector>

// The two account queries the check asks, so that tests can answer them from tables.
struct AccountQueries {
    std::function<bool(std::string& name)> userName;
    std::function<bool(const std::string& user, std::vector<std::string>& groups)> localGroups;
};

// A guest is the user "Guest" or a member of the group "Guests", directly or through a
// supplementary group, in any letter case. When the user name cannot be had there is no check
// (not a guest); a failing group query counts as no match.
bool IsGuestUser(const AccountQueries& queries);

// The same over the platform's queries for this process.
bool IsGuestUser();
