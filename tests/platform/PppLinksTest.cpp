#include "platform/ppp/PppLinks.h"

#include <gtest/gtest.h>

using platform::ParsePppdCommandLine;

TEST(PppLinks, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string port, ipParam, call;
    };
    const Case cases[] = {
        {{"call", "zr5ka", "/dev/ttyUSB0", "115200", "ipparam", "zr5ka:apn.jp"},
         "/dev/ttyUSB0",
         "zr5ka:apn.jp",
         "zr5ka"},
        {{"ttyACM0", "115200", "user", "ttyfake"}, "/dev/ttyACM0", "", ""},
        // values of options are never the device
        {{"user", "/dev/evil", "connect", "/dev/x", "/dev/pts/3"}, "/dev/pts/3", "", ""},
        {{"call", "provider"}, "", "", "provider"},
        {{"ipparam"}, "", "", ""},  // cut off
        {{}, "", "", ""},
    };
    for (const auto& c : cases) {
        const auto got = ParsePppdCommandLine(c.args);
        EXPECT_EQ(got.port, c.port);
        EXPECT_EQ(got.ipParam, c.ipParam);
        EXPECT_EQ(got.callName, c.call);
    }
}

TEST(PppLinks, SplitCommandLine) {
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::SplitCommandLine(std::string("pppd\0call\0x\0", 12)),
              (V{"pppd", "call", "x"}));
    EXPECT_EQ(platform::SplitCommandLine(std::string("pppd\0\0x", 7)), (V{"pppd", "", "x"}));
    EXPECT_TRUE(platform::SplitCommandLine("").empty());
}

TEST(PppLinks, MissingInterfaceHasNoCounters) {
    std::uint64_t s = 1, r = 1;
    EXPECT_FALSE(platform::ReadInterfaceCounters("ppp-none", s, r));
    // Refused as a name, although lo itself exists.
    EXPECT_FALSE(platform::ReadInterfaceCounters("../lo", s, r));
    EXPECT_FALSE(platform::IsInterfaceConnected("ppp-none"));
    EXPECT_TRUE(platform::ReadInterfaceCounters("lo", s, r));
}
