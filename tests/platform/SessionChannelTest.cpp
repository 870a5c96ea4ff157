#include "platform/process/SessionChannel.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "TempDir.h"

using platform::WindowMessage;

TEST(SessionChannel, MessageLines) {
    WindowMessage m;
    ASSERT_TRUE(platform::ParseWindowMessage("MSG 32868 1 514\n", m));
    EXPECT_EQ(m.message, 32868u);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, 514);
    EXPECT_EQ(platform::FormatWindowMessage(m), "MSG 32868 1 514\n");
    for (const char* bad : {"", "MSG", "MSG 1 2", "HELLO 1 2 3\n", "MSG 1 2 3 4\n",
                            "MSG 99999999999 0 0\n"})
        EXPECT_FALSE(platform::ParseWindowMessage(bad, m)) << bad;
}

TEST(SessionChannel, DeliversToTheListenerAndOnlyOneListens) {
    TempDir dir;
    const std::string path = dir.path() + "/VOLANTE ZR5KA Utility.sock";
    EXPECT_FALSE(platform::PostSessionMessage(path, {32871, 1, 0}));  // nobody there
    platform::SessionChannelServer server;
    ASSERT_TRUE(server.Listen(path));
    platform::SessionChannelServer second;
    EXPECT_FALSE(second.Listen(path));
    ASSERT_TRUE(platform::PostSessionMessage(path, {32871, 1, 0}));
    ASSERT_TRUE(platform::PostSessionMessage(path, {32868, 1, 514}));
    pollfd p{server.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    std::vector<WindowMessage> got;
    for (int i = 0; i < 50 && got.size() < 2; ++i) {
        auto more = server.TakeMessages();
        got.insert(got.end(), more.begin(), more.end());
        ::poll(&p, 1, 100);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, 32871u);
    EXPECT_EQ(got[1].lParam, 514);
}

TEST(SessionChannel, TakesOverTheSocketOfACopyThatDied) {
    TempDir dir;
    const std::string path = dir.path() + "/w.sock";
    {  // a socket file left behind, as by a copy that was killed
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    platform::SessionChannelServer again;
    EXPECT_TRUE(again.Listen(path));
}
