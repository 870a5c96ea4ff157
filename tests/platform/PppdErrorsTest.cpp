#include "platform/ppp/PppdErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "RasResultPrint.h"

using platform::ExplainPppd;
using platform::PppdOutcome;
using platform::RasErrorForPppd;
using platform::RasNumber;
using platform::RasResult;

namespace {

// Outcome of a pppd that started and ended by itself. The initializer is positional, so it depends
// on the field order of PppdOutcome; chat -1 means that the chat script reported no status, and
// the last field is the errno of a failed start.
PppdOutcome Exited(int status, int chat = -1) {
    return {true, true, status, chat, 0};
}

TEST(PppdErrors, ExitStatusAndChatToRasError) {
    struct Case {
        PppdOutcome outcome;
        int error;
    };
    const Case cases[] = {
        {Exited(19), 691},  // our authentication refused: wrong password
        {Exited(11), 691},
        {Exited(8, 4), 679},  // NO CARRIER: undefined context
        {Exited(8, 3), 678},  // chat time-out
        {Exited(8, 5), 676},
        {Exited(8, 6), 678},
        {Exited(8, 7), 692},
        {Exited(8, 8), 680},
        {Exited(8), 692},  // the script said nothing
        {Exited(6), 633},  // the port is locked
        {Exited(7), 633},
        {Exited(16), 619},  // the modem hung up, the card was pulled
        {Exited(5), 631},
        {Exited(4), 608},  // no PPP in the kernel
        {Exited(2), 604},
        {Exited(3), 5},  // not setuid root
        {Exited(10), 734},
        {Exited(15), 629},
        {Exited(0), 628},
        {Exited(99), 692},                    // unknown status
        {{true, false, 9, -1, 0}, 628},       // killed
        {{false, true, 0, -1, ENOENT}, 711},  // pppd missing
        {{false, true, 0, -1, EACCES}, 5},    // pppd only for the group dip
    };
    for (const auto& c : cases)
        EXPECT_EQ(RasNumber(RasErrorForPppd(c.outcome)), c.error)
            << "status " << c.outcome.status << " chat " << c.outcome.chatStatus;
}

// pppd's messages as pppd 2.4.9 writes them tell causes apart that share an exit status.
TEST(PppdErrors, MessagesNameTheCause) {
    struct Case {
        int status;
        const char* line;
        int error;
        const char* causeHas;
    };
    const Case cases[] = {
        {4, "Couldn't open the /dev/ppp device: No such file or directory", 608, "/dev/ppp"},
        {2, "/usr/sbin/pppd: This system lacks kernel support for PPP.", 608, "modprobe"},
        {2,
         "/usr/sbin/pppd: Can't open options file /etc/ppp/peers/zr5ka: No such file or "
         "directory",
         623, "peers file"},
        {2, "/usr/sbin/pppd: unrecognized option '/dev/ttyUSB2'", 615, "removed"},
        {2, "/usr/sbin/pppd: unrecognized option 'bogus'", 604, "options"},
        {2, "/usr/sbin/pppd: using the plugin option requires root privilege", 5, "root"},
        {6, "Device ttyUSB2 is locked by pid 4242", 633, "locked"},
        {7, "Failed to open /dev/ttyUSB2: Device or resource busy", 633, "in use"},
        {7, "Failed to open /dev/ttyUSB2: Permission denied", 5, "adduser $USER dip"},
        {7, "Failed to open /dev/ttyUSB2: No such file or directory", 615, "removed"},
        {1, "Failed to open /dev/ttyUSB2: Permission denied", 5, "adduser $USER dip"},
        {10, "LCP: timeout sending Config-Requests", 721, "did not answer"},
        {10, "LCP terminated by peer", 734, "negotiation"},
        {19, "CHAP authentication failed", 691, "password"},
        // Our own hang-up stays that, whatever pppd said on its way out.
        {5, "Couldn't open the /dev/ppp device", 631, "hung up"},
    };
    for (const auto& c : cases) {
        const auto f = ExplainPppd(Exited(c.status), {"Serial connection established.", c.line});
        EXPECT_EQ(RasNumber(f.error), c.error) << c.line;
        EXPECT_NE(f.cause.find(c.causeHas), std::string::npos) << f.cause;
    }
    EXPECT_NE(ExplainPppd({false, true, 0, -1, EACCES}, {}).cause.find("dip"), std::string::npos);
    EXPECT_NE(ExplainPppd({false, true, 0, -1, ENOENT}, {}).cause.find("package ppp"),
              std::string::npos);
}

TEST(PppdErrors, EveryMappedErrorHasAReasonAndACause) {
    const std::vector<RasResult> numbers = platform::PppdErrorNumbers();
    for (int status = 0; status <= 21; ++status)
        for (int chat : {-1, 3, 4, 5, 6, 7, 8}) {
            const auto f = ExplainPppd(Exited(status, chat), {});
            EXPECT_FALSE(platform::RasErrorReason(f.error).empty()) << f.error;
            EXPECT_FALSE(f.cause.empty()) << status << " " << chat;
            EXPECT_NE(std::find(numbers.begin(), numbers.end(), f.error), numbers.end());
            EXPECT_FALSE(platform::PppdExitReason(Exited(status, chat)).empty());
        }
    for (RasResult e : numbers) EXPECT_FALSE(platform::RasErrorReason(e).empty()) << e;
    EXPECT_EQ(platform::PppdExitReason(Exited(8, 4)), "the modem answered NO CARRIER");
    EXPECT_TRUE(platform::RasErrorReason(static_cast<RasResult>(12345)).empty());
}

// The README's table of dial errors lists exactly the numbers a dial can end with here.
TEST(PppdErrors, ReadmeTableMatchesTheMap) {
    std::string readme = __FILE__;
    readme = readme.substr(0, readme.rfind("/tests/")) + "/README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const auto start = text.find("| Error | Meaning here |");
    ASSERT_NE(start, std::string::npos) << "the dial-error table in " << readme;
    std::set<int> listed;
    std::istringstream rows(text.substr(start));
    std::string row;
    std::getline(rows, row);  // header
    std::getline(rows, row);  // rule
    const std::regex number(R"(^\| (\d+) \|)");
    while (std::getline(rows, row) && row.rfind("|", 0) == 0) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(row, m, number)) << row;
        listed.insert(std::stoi(m[1]));
    }
    std::set<int> mapped;
    for (RasResult e : platform::PppdErrorNumbers()) mapped.insert(RasNumber(e));
    EXPECT_EQ(listed, mapped);
}

}  // namespace
