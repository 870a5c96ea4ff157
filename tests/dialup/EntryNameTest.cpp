// The entry name rules: the utility's (length, characters) on top of the phonebook's own.
#include <gtest/gtest.h>

#include <fstream>

#include "RasResultPrint.h"
#include "TempDir.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/Phonebook.h"
#include "dialup/DialupResults.h"
#include "platform/ppp/RasResults.h"

namespace {

struct NameCase {
    const char* what;
    std::string name;
    bool check;
    DialupResult expected;
};

TEST(ValidateEntryName, Table) {
    TempDir dir;
    Phonebook ras;
    ASSERT_EQ(ras.Configure((dir.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem"),
              DialupCode::Success);
    const NameCase cases[] = {
        {"empty", "", true, DialupCode::EntryNameEmpty},
        {"empty, unchecked", "", false, DialupCode::EntryNameEmpty},
        {"100 characters", std::string(100, 'a'), true, DialupCode::Success},
        {"101 characters", std::string(101, 'a'), true, DialupCode::EntryNameTooLong},
        {"101 characters, unchecked", std::string(101, 'a'), false, DialupCode::EntryNameTooLong},
        {"257 characters: the phonebook's limit", std::string(257, 'a'), false,
         platform::RasResult::InvalidName},
        {"letters, digits, dot, hyphen", "a.b-c", true, DialupCode::Success},
        {"mixed case and digits", "Mobile1.Example-2.JP", true, DialupCode::Success},
        {"leading hyphen", "-abc", true, platform::RasResult::InvalidName},
        {"trailing dot", "abc.", true, platform::RasResult::InvalidName},
        {"leading dot", ".abc", true, platform::RasResult::InvalidName},
        {"trailing hyphen", "abc-", true, platform::RasResult::InvalidName},
        {"a single dot", ".", true, platform::RasResult::InvalidName},
        {"a single letter", "a", true, DialupCode::Success},
        {"space", "a b", true, platform::RasResult::InvalidName},
        {"underscore", "a_b", true, platform::RasResult::InvalidName},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", true, platform::RasResult::InvalidName},
        {"space, unchecked", "a b", false, DialupCode::Success},
        {"underscore, unchecked", "a_b", false, DialupCode::Success},
        {"Japanese, unchecked", "\xE6\x97\xA5\xE6\x9C\xAC", false, DialupCode::Success},
        {"leading dot, unchecked", ".abc", false, DialupCode::Success},
        {"bracket", "a]b", true, platform::RasResult::InvalidName},
        {"bracket, unchecked", "a]b", false, platform::RasResult::InvalidName},
        {"line break, unchecked", "a\nb", false, platform::RasResult::InvalidName},
        {"carriage return, unchecked", "a\rb", false, platform::RasResult::InvalidName},
        {"NUL, unchecked", std::string("a\0b", 3), false, platform::RasResult::InvalidName},
        {"blank at the end, unchecked", "ab ", false, platform::RasResult::InvalidName},
    };
    // No phonebook file yet: the phonebook's "cannot open" counts as success.
    for (const auto& c : cases)
        EXPECT_EQ(ras.ValidateEntryName(c.name, c.check), c.expected) << c.what;

    std::ofstream(ras.Path()) << "[taken.example]\r\nPhoneNumber=*99***1#\r\n";
    EXPECT_EQ(ras.ValidateEntryName("taken.example", true), platform::RasResult::AlreadyExists);
    EXPECT_EQ(ras.ValidateEntryName("TAKEN.example", true), platform::RasResult::AlreadyExists);
    EXPECT_EQ(ras.ValidateEntryName("free.example", true), DialupCode::Success);
    EXPECT_EQ(ras.ValidateEntryName(std::string(101, 'a'), true), DialupCode::EntryNameTooLong);
}

}  // namespace
