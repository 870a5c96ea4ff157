#include "platform/process/SessionChannel.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TempDir.h"

using platform::WindowMessage;

TEST(SessionChannel, MessageLines) {
    WindowMessage m;
    ASSERT_TRUE(platform::ParseWindowMessage("MSG 32868 1 514\n", m));
    EXPECT_EQ(m.message, 32868u);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, 514);
    EXPECT_EQ(platform::FormatWindowMessage(m), "MSG 32868 1 514\n");
    // Too few fields, another leading word, a fourth number and 99999999999, which is above the
    // 32-bit maximum 4294967295, must all fail.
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
    // The two posts may arrive separately, so batches are gathered for up to 50 rounds of at most
    // 100 ms, about 5 seconds.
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
        // bind creates the socket file and close does not unlink it, so the path stays with nobody
        // listening.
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

// The channel's folder is used only when it is this user's own, 0700 and no link; else the next
// of the numbered ones, and the note says what was passed over.
TEST(SessionChannel, AFolderNotPrivatelyOursIsPassedOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        const char* note;  // nullptr: the base itself is used
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, nullptr},
        {"own 0700", [](const std::string& b) { ASSERT_EQ(::mkdir(b.c_str(), 0700), 0); }, nullptr},
        {"own 0777",
         [](const std::string& b) {
             ASSERT_EQ(::mkdir(b.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(b.c_str(), 0777), 0);
         },
         "has mode 0777, not 0700"},
        {"own 0755",
         [](const std::string& b) {
             ASSERT_EQ(::mkdir(b.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(b.c_str(), 0755), 0);
         },
         "has mode 0755, not 0700"},
        {"link to a private folder",
         [](const std::string& b) {
             ASSERT_EQ(::mkdir((b + "-real").c_str(), 0700), 0);
             ASSERT_EQ(::symlink((b + "-real").c_str(), b.c_str()), 0);
         },
         "is a symbolic link"},
        {"a file",
         [](const std::string& b) {
             std::FILE* f = std::fopen(b.c_str(), "w");
             ASSERT_NE(f, nullptr);
             std::fclose(f);
         },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string base = dir.path() + "/zr5ka-1000";
        c.plant(base);
        const platform::SessionChannelPlace place = platform::SessionChannelPlaceIn(base, "W");
        if (!c.note) {
            EXPECT_EQ(place.path, base + "/W.sock");
            EXPECT_EQ(place.note, "");
            continue;
        }
        EXPECT_EQ(place.path, base + ".1/W.sock");
        EXPECT_EQ(place.note, "the channel folder " + base + " " + c.note +
                                  "; the private folder " + base + ".1 is used");
        struct stat st {};
        ASSERT_EQ(::lstat((base + ".1").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        // Found again the same way by the next program of the user.
        EXPECT_EQ(platform::SessionChannelPlaceIn(base, "W").path, place.path);
    }
}

TEST(SessionChannel, EveryFolderTakenLeavesNoPathAndSaysSo) {
    TempDir dir;
    const std::string base = dir.path() + "/b";
    for (const char* tail : {"", ".1", ".2", ".3"}) {
        const std::string f = base + tail;
        ASSERT_EQ(::mkdir(f.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(f.c_str(), 0777), 0);
    }
    const platform::SessionChannelPlace place = platform::SessionChannelPlaceIn(base, "W");
    EXPECT_EQ(place.path, "");
    EXPECT_NE(place.note.find("no private folder is left"), std::string::npos) << place.note;
}

// Without XDG_RUNTIME_DIR, another user who made /tmp/zr5ka-<uid> first (0777) does not break a
// second copy reaching the first: both find the same fresh private folder.
TEST(SessionChannel, AnotherUsersFolderInTmpDoesNotCutTheChannel) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as other users needs root";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    constexpr uid_t kUser = 54322;  // a user the test makes up: no account has this id
    const std::string base = "/tmp/zr5ka-" + std::to_string(kUser);
    auto cleanUp = [&] {
        std::error_code ec;
        for (const char* tail : {"", ".1", ".2", ".3"})
            std::filesystem::remove_all(base + tail, ec);
    };
    cleanUp();
    ASSERT_EQ(::mkdir(base.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(base.c_str(), 0777), 0);
    ASSERT_EQ(::chown(base.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(10);
        ::unsetenv("XDG_RUNTIME_DIR");
        const platform::SessionChannelPlace place = platform::FindSessionChannel("W");
        if (place.path != base + ".1/W.sock") ::_exit(11);
        if (place.note.find("belongs to uid " + std::to_string(nobody->pw_uid)) ==
            std::string::npos)
            ::_exit(12);
        platform::SessionChannelServer server;
        if (!server.Listen(place.path)) ::_exit(13);
        const pid_t second = ::fork();  // a second copy of the same user, finding it alone
        if (second == 0)
            ::_exit(platform::PostSessionMessage(platform::SessionChannelPath("W"), {32871, 1, 514})
                        ? 0
                        : 1);
        int st = 0;
        if (::waitpid(second, &st, 0) != second || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
            ::_exit(14);
        pollfd p{server.fd(), POLLIN, 0};
        for (int i = 0; i < 50; ++i) {
            for (const auto& m : server.TakeMessages())
                if (m.message == 32871u && m.lParam == 514) ::_exit(0);
            ::poll(&p, 1, 100);
        }
        ::_exit(15);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    cleanUp();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 ids, 11 path, 12 note, 13 listen, 14 post, 15 message";
}
