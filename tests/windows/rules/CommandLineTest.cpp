#include "windows/rules/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CommandLine, OnlyAutoStartInExactCaseCounts) {
    const std::pair<std::vector<const char*>, bool> cases[] = {
        {{"zr5ka-utility"}, false},
        {{"zr5ka-utility", "/AutoStart"}, true},
        {{"zr5ka-utility", "-AutoStart"}, true},
        {{"zr5ka-utility", "/autostart"}, false},
        {{"zr5ka-utility", "AutoStart"}, false},
        {{"zr5ka-utility", "/AutoStartX"}, false},
        {{"zr5ka-utility", "/p", "file.txt", "-AutoStart"}, true},
    };
    for (const auto& [argv, expected] : cases) {
        CUtilityCommandLineInfo info;
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
        EXPECT_EQ(info.m_bAutoStart, expected) << (argv.size() > 1 ? argv.back() : "");
    }
}
