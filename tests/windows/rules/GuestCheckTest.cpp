// The guest rule over account tables given by the test.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows/rules/GuestCheck.h"

namespace {

// What the two queries answer: no user name means that query fails; a user missing from the
// group table means the group query fails for it.
struct AccountTables {
    std::optional<std::string> userName;
    std::map<std::string, std::vector<std::string>> groupsOf;
};

AccountQueries QueriesOver(const AccountTables& t) {
    return {[&t](std::string& name) {
                if (!t.userName) return false;
                name = *t.userName;
                return true;
            },
            [&t](const std::string& user, std::vector<std::string>& groups) {
                auto it = t.groupsOf.find(user);
                if (it == t.groupsOf.end()) return false;
                groups = it->second;
                return true;
            }};
}

TEST(GuestCheck, Table) {
    struct Case {
        const char* what;
        AccountTables tables;
        bool guest;
    };
    const Case cases[] = {
        {"ordinary user", {"taro", {{"taro", {"taro", "users"}}}}, false},
        {"user Guest", {"Guest", {{"Guest", {"users"}}}}, true},
        {"user guest in lower case", {"guest", {{"guest", {}}}}, true},
        {"user GUEST in upper case", {"GUEST", {}}, true},
        {"user Guest although the group query fails", {"Guest", {}}, true},
        {"name that only begins with Guest", {"Guest1", {{"Guest1", {"users"}}}}, false},
        {"name that only ends with guest", {"xguest", {{"xguest", {}}}}, false},
        {"member of Guests", {"hanako", {{"hanako", {"users", "Guests"}}}}, true},
        {"member of guests in lower case", {"hanako", {{"hanako", {"guests"}}}}, true},
        {"member of GUESTS as its primary group", {"hanako", {{"hanako", {"GUESTS"}}}}, true},
        {"group Guest is not Guests", {"hanako", {{"hanako", {"Guest", "guests-old"}}}}, false},
        {"group query fails", {"hanako", {}}, false},
        {"group query gives no groups", {"hanako", {{"hanako", {}}}}, false},
        {"user name query fails: no check", {std::nullopt, {{"Guest", {"Guests"}}}}, false},
        {"empty user name", {"", {{"", {"users"}}}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGuestUser(QueriesOver(c.tables)), c.guest) << c.what;
    }
}

TEST(GuestCheck, GroupsAreAskedForTheProcessUsersName) {
    std::string asked;
    AccountQueries q{[](std::string& name) {
                         name = "jiro";
                         return true;
                     },
                     [&asked](const std::string& user, std::vector<std::string>& groups) {
                         asked = user;
                         groups = {"Guests"};
                         return true;
                     }};
    EXPECT_TRUE(IsGuestUser(q));
    EXPECT_EQ(asked, "jiro");
}

TEST(GuestCheck, TheTestUserIsNoGuest) {
    EXPECT_FALSE(IsGuestUser());
}

}  // namespace
