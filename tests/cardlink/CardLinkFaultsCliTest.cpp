// zr5ka-cli against a virtual card with the faults of real modems that break a link trusting the
// order of answers: an answer overtaken by later ones, an answer owed to the port's last user,
// codes no table lists, a refused context read, no answer to the engine's check, a port that
// goes away mid-command.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CliRun.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LinkCase {
    const char* name;
    std::vector<std::string> card;  // options of the virtual card
    const char* words;
    const char* input;
    const char* out;
    int status;
};

TEST(CardLinkFaultsCli, EachFaultGivesTheCardsTrueAnswer) {
    const LinkCase cases[] = {
        // The first initialisation is answered after its time-out, after the answers of the
        // check and of the second initialisation; its OK arrives while the wrong PIN is being
        // checked. Only the state read afterwards tells: the card still asks for its PIN.
        {"a late OK overtaken by later answers is not the PIN's",
         {"--pin", "1234", "--lock", "on", "--fault", "overtaken=3600,ATE0", "--fault",
          "slow=1000,AT+CPIN="},
         "enter-pin",
         "9999\n",
         "result=0x400B\n",
         1},
        {"a code no table lists in front of bare text",
         {"--version", "1.00.000", "--fault", "unsolicited=+CTZV: 36"},
         "version",
         "",
         "version=1.00.000\nresult=0x0000\n",
         0},
        {"a code no table lists in front of a prefixed answer",
         {"--fault", "unsolicited=^RSSI: 3"},
         "pin-status",
         "",
         "state=ready\nresult=0x2002\n",
         0},
        {"a code no table lists inside the context table",
         {"--context", "1=apn.one", "--fault", "unsolicited=+CTZV: 36", "--fault",
          "unsolicited-at=inside"},
         "contexts",
         "",
         "slot0=apn.one\nslot1=\nslot2=\nslot3=\nslot4=\nslot5=\nslot6=\nslot7=\nslot8=\n"
         "slot9=\nresult=0x0000\n",
         0},
        {"a refused context read is its error, not ten empty slots",
         {"--context", "1=apn.one", "--fault", "refuse=AT+CGDCONT?"},
         "contexts",
         "",
         "result=0x4004\n",
         1},
        // The check has no answer; the version's answer comes after its time-out, while the
        // engine would wait for the check: the command is sent again as itself.
        {"a check the card does not answer",
         {"--fault", "silent=AT+CMEE?", "--fault", "stall=3500,AT+GMR"},
         "version",
         "",
         "version=1.00.000\nresult=0x0000\n",
         0},
        {"a check the card refuses",
         {"--fault", "refuse=AT+CMEE?", "--fault", "stall=3500,AT+GMR"},
         "version",
         "",
         "version=1.00.000\nresult=0x0000\n",
         0},
        {"a refused check, and the next command of the same run",
         {"--fault", "refuse=AT+CMEE?", "--fault", "stall=3500,ATI0"},
         "identity",
         "",
         "manufacturer=VOLANTE\nmodel=ZR5KA\nresult=0x0000\n",
         0},
        {"a lock change whose state read disagrees",
         {"--fault", "overtaken=3600,ATE0", "--fault", "slow=1000,AT+CLCK=\"SC\",1"},
         "set-lock on",
         "1111\n",
         "result=0x0009\n",
         1},
    };
    for (const auto& c : cases) {
        CardSimProcess card(c.card);
        const CliRun run = RunCli(card, "--port " + card.link() + " " + c.words, c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

// The card still owes the answer of a state query to the program that had the port before; it
// comes while this one's wrong PIN is being checked.
TEST(CardLinkFaultsCli, AnAnswerOwedToTheLastProgramIsNotThePins) {
    CardSimProcess card({"--pin", "1234", "--lock", "on", "--fault", "owed=400,AT+CPIN?", "--fault",
                         "slow=1000,AT+CPIN="});
    {
        const int fd = open(card.link().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        const std::string query = "AT+CPIN?\r";
        ASSERT_EQ(write(fd, query.data(), query.size()), static_cast<ssize_t>(query.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(fd);  // the last program ends without its answer
    }
    const CliRun run = RunCli(card, "--port " + card.link() + " enter-pin", "9999\n");
    EXPECT_EQ(run.out, "result=0x400B\n");  // the card still asks for the PIN
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(RunCli(card, "--port " + card.link() + " retries").out, "retries=2\nresult=0x0000\n");
}

// The card pulled mid-command: the command ends with the communication error at once, not after
// its attempts and the open's pauses.
TEST(CardLinkFaultsCli, APortThatGoesAwayEndsTheCommandWithinASecond) {
    for (const char* words : {"pin-status", "contexts", "identity"}) {
        const std::string at = std::string(words) == "pin-status" ? "AT+CPIN?"
                               : std::string(words) == "contexts" ? "AT+CGDCONT?"
                                                                  : "ATI1";
        CardSimProcess card({"--fault", "vanish=" + at});
        const auto start = Clock::now();
        const CliRun run = RunCli(card, "--port " + card.link() + " " + words);
        const auto took = Clock::now() - start;
        EXPECT_EQ(LastLine(run.out), "result=0x0008") << words;
        EXPECT_EQ(run.status, 1) << words;
        EXPECT_LT(took, std::chrono::seconds(1)) << words;
    }
}

}  // namespace
