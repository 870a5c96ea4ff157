// The account queries against this machine's own user and group tables.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process/Accounts.h"

namespace {

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Accounts, UserNameIsTheEffectiveUsers) {
    std::string name;
    ASSERT_TRUE(platform::GetProcessUserName(name));
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(name, pw->pw_name);
}

TEST(Accounts, GroupsHoldThePrimaryGroup) {
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    // The name and the group id are copied out first, since the passwd record lives in storage
    // that later account lookups may overwrite.
    const std::string user = pw->pw_name;
    const gid_t primary = pw->pw_gid;
    const group* gr = ::getgrgid(primary);
    ASSERT_NE(gr, nullptr);
    std::vector<std::string> groups;
    ASSERT_TRUE(platform::GetUserLocalGroups(user, groups));
    EXPECT_TRUE(Contains(groups, gr->gr_name));
}

// Every membership the group table lists (supplementary groups) shows in that user's groups.
TEST(Accounts, GroupsHoldEverySupplementaryMembership) {
    struct Membership {
        std::string user, group;
    };
    // The whole table is read into own strings before the first query: getgrent reuses its record,
    // and a lookup inside GetUserLocalGroups could disturb the walk's position.
    std::vector<Membership> listed;
    ::setgrent();
    while (const group* gr = ::getgrent()) {
        // The member list ends with a null pointer. A group with members u1 and u2 gives two
        // entries; a group without members gives none.
        for (char** m = gr->gr_mem; m && *m; ++m) listed.push_back({*m, gr->gr_name});
    }
    ::endgrent();
    for (const Membership& m : listed) {
        if (!::getpwnam(m.user.c_str())) continue;  // a member without an account
        std::vector<std::string> groups;
        ASSERT_TRUE(platform::GetUserLocalGroups(m.user, groups)) << m.user;
        EXPECT_TRUE(Contains(groups, m.group)) << m.user << " in " << m.group;
    }
}

TEST(Accounts, UnknownUserHasNoGroups) {
    // Starts with an entry so that the test sees the failing call empty the list, not merely leave
    // it alone.
    std::vector<std::string> groups{"stale"};
    EXPECT_FALSE(platform::GetUserLocalGroups("no-such-user-zr5ka", groups));
    EXPECT_TRUE(groups.empty());
}

}  // namespace
