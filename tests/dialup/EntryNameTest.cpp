// The entry name rules: the utility's (length, characters) on top of the phonebook's own.
#include <gtest/gtest.h>

#include <fstream>

#include "RasResultPrint.h"
#include "TempDir.h"
#include "dialup/Phonebook.h"
#include "dialup/DialupResults.h"
#include "platform/ppp/RasResults.h"

namespace {

struct NameCase {
    const char* what;
    std::string name;
    bool check;
    int expected;
};

TEST(ValidateEntryName, Table) {
    TempDir dir;
    Phonebook ras;
    ASSERT_EQ(ras.Configure((dir.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem"), 0);
    const NameCase cases[] = {
        {"empty", "", true, DialupResult::EntryNameEmpty},
        {"empty, unchecked", "", false, DialupResult::EntryNameEmpty},
        {"100 characters", std::string(100, 'a'), true, 0},
        {"101 characters", std::string(101, 'a'), true, DialupResult::EntryNameTooLong},
        {"101 characters, unchecked", std::string(101, 'a'), false, DialupResult::EntryNameTooLong},
        {"257 characters: the phonebook's limit", std::string(257, 'a'), false, 123},
        {"letters, digits, dot, hyphen", "a.b-c", true, 0},
        {"mixed case and digits", "Mobile1.Example-2.JP", true, 0},
        {"leading hyphen", "-abc", true, 123},
        {"trailing dot", "abc.", true, 123},
        {"leading dot", ".abc", true, 123},
        {"trailing hyphen", "abc-", true, 123},
        {"a single dot", ".", true, 123},
        {"a single letter", "a", true, 0},
        {"space", "a b", true, 123},
        {"underscore", "a_b", true, 123},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", true, 123},
        {"space, unchecked", "a b", false, 0},
        {"underscore, unchecked", "a_b", false, 0},
        {"Japanese, unchecked", "\xE6\x97\xA5\xE6\x9C\xAC", false, 0},
        {"leading dot, unchecked", ".abc", false, 0},
        {"bracket", "a]b", true, 123},
        {"bracket, unchecked", "a]b", false, 123},
        {"line break, unchecked", "a\nb", false, 123},
        {"carriage return, unchecked", "a\rb", false, 123},
        {"NUL, unchecked", std::string("a\0b", 3), false, 123},
        {"blank at the end, unchecked", "ab ", false, 123},
    };
    // No phonebook file yet: the phonebook's "cannot open" counts as success.
    for (const auto& c : cases)
        EXPECT_EQ(ras.ValidateEntryName(c.name, c.check), c.expected) << c.what;

    std::ofstream(ras.Path()) << "[taken.example]\r\nPhoneNumber=*99***1#\r\n";
    EXPECT_EQ(ras.ValidateEntryName("taken.example", true),
              RasNumber(platform::RasResult::AlreadyExists));
    EXPECT_EQ(ras.ValidateEntryName("TAKEN.example", true),
              RasNumber(platform::RasResult::AlreadyExists));
    EXPECT_EQ(ras.ValidateEntryName("free.example", true), 0);
    EXPECT_EQ(ras.ValidateEntryName(std::string(101, 'a'), true), DialupResult::EntryNameTooLong);
}

}  // namespace
