#include "platform/ppp/PppNotify.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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
    // Negative numbers, extra words and names with a slash or blank are refused, not trimmed to a
    // usable part.
    for (const char* bad : {"", "state", "state x", "state -1", "chat 4 5", "ifname ../x",
                            "ifname ", "ifname a b", "other 1"})
        EXPECT_FALSE(platform::ParsePppNotification(bad, n)) << bad;
}

TEST(PppNotify, ParentFromStatLine) {
    const struct {
        const char* line;
        int parent;
    } cases[] = {
        {"1234 (pppd) S 1000 1234 1234 0 -1 4194560", 1000},
        {"77 (sh) R 1 77 77", 1},
        {"9 (a) b) (c) S 42 9 9", 42},  // a name with spaces and parentheses
        {"9 (x) S", -1},
        {"9 (x) S -5 1", -1},
        {"9 x S 42", -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ParentFromStat(c.line), c.parent) << c.line;
}

// A sender in a child process: it waits for the acknowledgement while the test receives.
pid_t SendFromChild(const std::string& name, std::vector<std::string> messages, int waitMs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int taken = 0;
        // Each acknowledged send adds 1, and the sum becomes the exit status, which suits only
        // small counts because a status holds 8 bits.
        for (const auto& m : messages) taken += platform::SendPppNotification(name, m, waitMs);
        ::_exit(taken);
    }
    return pid;
}

int Taken(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ReceiveWithin(platform::PppNotifyChannel& channel, platform::PppNotification& n, bool& more) {
    pollfd p{channel.fd(), POLLIN, 0};
    // On a timeout Receive is not called and more keeps its old value, so a false result alone
    // does not tell silence from a message that was dropped.
    return ::poll(&p, 1, 5000) == 1 && channel.Receive(n, more);
}

TEST(PppNotify, ChannelCarriesMessagesFromTheDialsProcessTree) {
    platform::PppNotifyChannel channel;
    ASSERT_TRUE(channel.Open());
    EXPECT_TRUE(platform::IsNotifyName(channel.Name()));
    // Must precede the fork of the sender, whose messages would otherwise be ignored.
    channel.TrustProcessTree(::getpid());  // the test stands in for the dial's pppd
    const pid_t child = SendFromChild(channel.Name(), {"state 2", "garbage"}, 5000);
    platform::PppNotification n;
    bool more = false;
    ASSERT_TRUE(ReceiveWithin(channel, n, more));
    EXPECT_EQ(n.value, 2);
    EXPECT_FALSE(ReceiveWithin(channel, n, more));  // taken, but not a message
    EXPECT_TRUE(more);
    EXPECT_EQ(Taken(child), 2) << "both were acknowledged";
    // With the queue empty, Receive returns at once and clears more, which is how a reading loop
    // knows when to stop.
    EXPECT_FALSE(channel.Receive(n, more));
    EXPECT_FALSE(more);
    EXPECT_FALSE(platform::SendPppNotification("../etc", "state 2"));
}

TEST(PppNotify, AMessageFromOutsideTheDialsProcessTreeIsIgnored) {
    platform::PppNotifyChannel channel;
    ASSERT_TRUE(channel.Open());
    // The dial's pppd is another process; the sender is no descendant of it.
    const pid_t pppd = ::fork();
    if (pppd == 0) {
        ::pause();
        ::_exit(0);
    }
    channel.TrustProcessTree(pppd);
    // The wait is short because no acknowledgement will come, and Taken below has to sit it out.
    const pid_t forger = SendFromChild(channel.Name(), {"state 8192"}, 300);
    platform::PppNotification n;
    bool more = false;
    EXPECT_FALSE(ReceiveWithin(channel, n, more));
    EXPECT_TRUE(more);
    EXPECT_EQ(Taken(forger), 0) << "a forged message is not acknowledged";
    ::kill(pppd, SIGKILL);
    ::waitpid(pppd, nullptr, 0);

    platform::PppNotifyChannel untrusting;  // nothing is taken before the dial's pppd is known
    ASSERT_TRUE(untrusting.Open());
    const pid_t early = SendFromChild(untrusting.Name(), {"state 2"}, 300);
    EXPECT_FALSE(ReceiveWithin(untrusting, n, more));
    EXPECT_EQ(Taken(early), 0);
}
