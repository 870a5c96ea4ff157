// zr5ka-cli --help: the commands under their groups' headings, and every real command in a group.
#include <gtest/gtest.h>

#include "CliProcess.h"
#include "HelpText.h"
#include "TempDir.h"

namespace {

int None(CliContext&) {
    return 0;
}

TEST(HelpText, GroupsInTheirOrderAndCommandsByTheirOrderWithin) {
    const std::vector<CliCommand> commands = {
        {"history", "[--csv]", None, 40, CliGroup::Usage},
        {"signal", "level=", None, 31, CliGroup::Card},
        {"dial", "NAME", None, 60, CliGroup::Connections},
        {"devices", "ports", None, 20, CliGroup::Card},
        {"stray", "no group", None, 1},
    };
    const std::string text = HelpText(commands);
    const auto at = [&](const std::string& part) { return text.find(part); };
    ASSERT_NE(at("the card:\n  devices ports\n  signal level=\n"), std::string::npos) << text;
    EXPECT_LT(at("the card:"), at("connections:"));
    EXPECT_LT(at("connections:\n  dial NAME\n"), at("history and charges:\n  history [--csv]\n"));
    // A command nobody grouped still shows, last, under a heading of its own.
    EXPECT_GT(at("other commands:\n  stray no group\n"), at("history and charges:"));
    // A group without commands has no heading.
    EXPECT_EQ(at("dial-up entries:"), std::string::npos);
}

TEST(HelpText, EveryCommandOfTheProgramHasItsGroup) {
    TempDir dir;
    const CliResult run = RunCli(dir.path(), {"--help"});
    ASSERT_EQ(run.exitCode, 0);
    for (const char* heading : {"the card:", "dial-up entries:", "connections:",
                                "history and charges:", "the utility and its data:"})
        EXPECT_NE(run.out.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
    EXPECT_EQ(run.out.find("other commands:"), std::string::npos) << run.out;
}

}  // namespace
