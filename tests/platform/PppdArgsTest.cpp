#include "platform/ppp/PppdArgs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RasResultPrint.h"
#include "platform/ppp/ChatScript.h"
#include "platform/ppp/RasTypes.h"

using platform::BuildPppdArguments;
using platform::PppDialRequest;

namespace {

// A request that passes all checks, so a test that changes one field knows what caused the
// refusal. Fields not set here keep their defaults, among them the default route and peer DNS that
// the full dial expects.
PppDialRequest Request() {
    PppDialRequest r;
    r.port = "/dev/ttyUSB0";
    r.phoneNumber = "*99***1#";
    r.userName = "em";
    r.hasPassword = true;
    r.notifyName = "0123456789abcdef0123456789abcdef";
    r.entryName = "mobile.example.jp";
    return r;
}

// Matches part of an argument, so a check for absence also covers the word inside a longer
// argument.
bool Contains(const std::vector<std::string>& args, const std::string& needle) {
    return std::any_of(args.begin(), args.end(),
                       [&](const std::string& a) { return a.find(needle) != std::string::npos; });
}

}  // namespace

TEST(PppdArgs, FullDialInOrderWithCallFirst) {
    std::vector<std::string> args;
    ASSERT_EQ(BuildPppdArguments(Request(), args), platform::RasResult::Success);
    const std::vector<std::string> want = {"call",
                                           "zr5ka",
                                           "/dev/ttyUSB0",
                                           "115200",
                                           "crtscts",
                                           "nodetach",
                                           "noipdefault",
                                           "user",
                                           "em",
                                           "passwordfd",
                                           "3",
                                           "defaultroute",
                                           "usepeerdns",
                                           "ipparam",
                                           "zr5ka:mobile.example.jp",
                                           "set",
                                           "ZR5KA_NOTIFY=0123456789abcdef0123456789abcdef",
                                           "set",
                                           "ZR5KA_NUMBER=*99***1#"};
    EXPECT_EQ(args, want);
}

TEST(PppdArgs, NoPasswordAnywhereAndNoPrivilegedOption) {
    // The request carries no password at all: the builder cannot leak what it never sees, and
    // it must not fall back to pppd's `password` option or a privileged one.
    std::vector<std::string> args;
    ASSERT_EQ(BuildPppdArguments(Request(), args), platform::RasResult::Success);
    for (const char* bad :
         {"password", "plugin", "noauth", "connect", "ip-up-script", "linkname", "pty", "init"})
        EXPECT_FALSE(std::find(args.begin(), args.end(), bad) != args.end()) << bad;
}

TEST(PppdArgs, EntryOptionsOff) {
    PppDialRequest r = Request();
    r.userName.clear();
    r.hasPassword = false;
    r.defaultRoute = r.usePeerDns = r.ipHeaderCompression = r.swCompression = false;
    std::vector<std::string> args;
    ASSERT_EQ(BuildPppdArguments(r, args), platform::RasResult::Success);
    EXPECT_FALSE(Contains(args, "user"));
    EXPECT_FALSE(Contains(args, "passwordfd"));
    EXPECT_FALSE(Contains(args, "defaultroute"));
    EXPECT_FALSE(Contains(args, "usepeerdns"));
    EXPECT_TRUE(Contains(args, "novj"));
    EXPECT_TRUE(Contains(args, "noccp"));
}

TEST(PppdArgs, RejectsWhatCouldChangeTheCommand) {
    struct Case {
        const char* what;
        void (*change)(PppDialRequest&);
    };
    const Case cases[] = {
        {"shell in number", [](PppDialRequest& r) { r.phoneNumber = "*99#; reboot"; }},
        {"quote in number", [](PppDialRequest& r) { r.phoneNumber = "*99\"#"; }},
        {"space in number", [](PppDialRequest& r) { r.phoneNumber = "*99 #"; }},
        {"empty number", [](PppDialRequest& r) { r.phoneNumber.clear(); }},
        {"long number", [](PppDialRequest& r) { r.phoneNumber = std::string(129, '1'); }},
        {"port outside /dev", [](PppDialRequest& r) { r.port = "/etc/passwd"; }},
        {"port with ..", [](PppDialRequest& r) { r.port = "/dev/../etc/shadow"; }},
        {"port option", [](PppDialRequest& r) { r.port = "/dev/tty0 noauth"; }},
        {"newline in user", [](PppDialRequest& r) { r.userName = "a\nnoauth"; }},
        {"control in entry", [](PppDialRequest& r) { r.entryName = "a\x01"; }},
        {"peers path", [](PppDialRequest& r) { r.peersName = "../../tmp/x"; }},
        {"notify name", [](PppDialRequest& r) { r.notifyName = "x y"; }},
        {"stdio password fd", [](PppDialRequest& r) { r.passwordFd = 1; }},
    };
    for (const auto& c : cases) {
        PppDialRequest r = Request();
        c.change(r);
        std::vector<std::string> args{"stale"};
        EXPECT_EQ(BuildPppdArguments(r, args), platform::RasResult::InvalidParameter) << c.what;
        EXPECT_TRUE(args.empty()) << c.what;
    }
}

TEST(PppdArgs, DialStrings) {
    for (const char* ok : {"*99***1#", "*99***10#", "+81312345678", "0,,123W456", "T123P4"})
        EXPECT_TRUE(platform::IsDialString(ok)) << ok;
    // A carriage return ends a modem command, so one inside the number would let the rest be read
    // as a new command.
    for (const char* bad : {"", "*99#`id`", "$(id)", "1 2", "1\n2", "*99***1#\r"})
        EXPECT_FALSE(platform::IsDialString(bad)) << bad;
}

TEST(ChatScript, AbortsInTableOrderThenDial) {
    const auto args = platform::BuildChatArguments("*99***3#");
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_GE(args.size(), 10u);
    EXPECT_EQ(args[0], "ABORT");
    // ABORT and its text come in pairs, and chat exits with 4 for the first text, 5 for the second
    // and so on. Changing the order would change what each status means.
    EXPECT_EQ(args[1], "NO CARRIER");  // chat status 4
    EXPECT_EQ(args[3], "BUSY");        // 5
    EXPECT_TRUE(Contains(args, "ATD*99***3#"));
    EXPECT_EQ(args[args.size() - 2], "CONNECT");
}
