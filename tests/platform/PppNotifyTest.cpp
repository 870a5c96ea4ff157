#include "platform/PppNotify.h"

#include <gtest/gtest.h>

TEST(PppNotify, Messages) {
    using K = platform::PppNotification::Kind;
    platform::PppNotification n;
    ASSERT_TRUE(platform::ParsePppNotification("state 8192", n));
    EXPECT_EQ(n.kind, K::State);
    EXPECT_EQ(n.value, 8192);
    ASSERT_TRUE(platform::ParsePppNotification("chat 4", n));
    EXPECT_EQ(n.kind, K::Chat);
    ASSERT_TRUE(platform::ParsePppNotification("ifname ppp0", n));
    EXPECT_EQ(n.interface, "ppp0");
    for (const char* bad : {"", "state", "state x", "state -1", "chat 4 5", "ifname ../x",
                            "ifname ", "ifname a b", "other 1"})
        EXPECT_FALSE(platform::ParsePppNotification(bad, n)) << bad;
}

TEST(PppNotify, ChannelCarriesMessagesFromThisUser) {
    platform::PppNotifyChannel channel;
    ASSERT_TRUE(channel.Open());
    EXPECT_TRUE(platform::IsNotifyName(channel.Name()));
    ASSERT_TRUE(platform::SendPppNotification(channel.Name(), "state 2"));
    ASSERT_TRUE(platform::SendPppNotification(channel.Name(), "garbage"));
    platform::PppNotification n;
    bool more = false;
    ASSERT_TRUE(channel.Receive(n, more));
    EXPECT_EQ(n.value, 2);
    EXPECT_FALSE(channel.Receive(n, more));  // taken, but not a message
    EXPECT_TRUE(more);
    EXPECT_FALSE(channel.Receive(n, more));
    EXPECT_FALSE(more);
    EXPECT_FALSE(platform::SendPppNotification("../etc", "state 2"));
}
