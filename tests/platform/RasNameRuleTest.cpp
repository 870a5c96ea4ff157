#include "platform/ppp/RasNameRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PhonebookEntryNameRule, Table) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"a", true},
        {"mobile.example.jp", true},
        {"a_b c", true},                     // the utility checks characters, not the layer
        {"\xE6\x97\xA5\xE6\x9C\xAC", true},  // Japanese (UTF-8)
        {"[a", true},                        // '[' inside a header is read back fine
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
        {"", false},
        {"a]b", false},
        {"a\nb", false},
        {"a\r", false},
        {std::string("a\0b", 3), false},
        {"a\tb", false},
        {" a", false},
        {"a ", false},
    };
    // The brackets in the message make leading and trailing blanks visible when a row fails.
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsValidPhonebookEntryName(c.name), c.valid) << "[" << c.name << "]";
}

}  // namespace
