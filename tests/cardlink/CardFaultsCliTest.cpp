// zr5ka-cli against a virtual card that behaves as real USB modems do: unsolicited lines inside
// and between answers, answers in pieces, a late answer to a command that was sent again, and
// the empty name of "+CNUM:" written as two quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"

namespace {

struct FaultCase {
    const char* name;
    std::vector<std::string> card;  // options of the virtual card
    const char* words;
    const char* input;
    const char* out;
};

const std::string kIdentity = "manufacturer=VOLANTE\nmodel=ZR5KA\nresult=0x0000\n";

TEST(CardFaultsCli, EachFaultGivesTheAnswerOfAGoodCard) {
    const FaultCase cases[] = {
        {"unsolicited line in front of the answer, same burst",
         {"--fault", "unsolicited=+CREG: 1"},
         "identity",
         "",
         kIdentity.c_str()},
        {"unsolicited line inside the answer",
         {"--fault", "unsolicited=+CIEV: 2,1", "--fault", "unsolicited-at=inside"},
         "identity",
         "",
         kIdentity.c_str()},
        {"unsolicited line alone while the command waits",
         {"--fault", "unsolicited=+CGREG: 1", "--fault", "unsolicited-at=alone"},
         "identity",
         "",
         kIdentity.c_str()},
        {"RING between answers",
         {"--fault", "unsolicited=RING", "--fault", "unsolicited-at=after", "--fault", "late=50"},
         "identity",
         "",
         kIdentity.c_str()},
        {"answer in two pieces 20 ms apart", {"--fault", "split=20"}, "identity", "",
         kIdentity.c_str()},
        {"every line a piece of its own",
         {"--fault", "split-lines=20", "--context", "1=apn.one", "--context", "2=apn.two"},
         "contexts",
         "",
         "slot0=apn.one\nslot1=apn.two\nslot2=\nslot3=\nslot4=\nslot5=\nslot6=\nslot7=\nslot8=\n"
         "slot9=\nresult=0x0000\n"},
        // The initialisation is answered after its time-out and again for its second send: the
        // second answer must not become the answer of the wrong PIN.
        {"late answer to a command that was sent again",
         {"--pin", "1234", "--lock", "on", "--fault", "stall=3500,ATE0"},
         "enter-pin",
         "9999\n",
         "result=0x4010\n"},
        {"empty name written as two quotes",
         {"--number", "09012345678", "--number-name", ""},
         "number",
         "",
         "number=09012345678\ntype=129\nresult=0x0000\n"},
        {"a name present is no answer of the expected form",
         {"--number", "09012345678", "--number-name", "Taro"},
         "number",
         "",
         "result=0x0004\n"},
    };
    for (const auto& c : cases) {
        CardSimProcess card(c.card);
        const CliRun run = RunCli(card, "--port " + card.link() + " " + c.words, c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

}  // namespace
