/*
 * Runs IsValidCode over accepted and refused codes; its length limits count bytes, and a single
 * byte other than an ASCII digit refuses the whole code.
 */
#include <gtest/gtest.h>

#include "common/CodeRule.h"

TEST(IsValidCode, FourToEightAsciiDigits) {
    struct Case {
        const char* code;
        bool valid;
    } cases[] = {
        {"1234", true},
        {"12345678", true},
        {"0000", true},
        {"90817", true},
        {"", false},
        {"123", false},        // 3 digits
        {"123456789", false},  // 9 digits
        {"12a4", false},       // a letter
        {"1234 ", false},      // pasted with a trailing blank
        {" 1234", false},
        {"12 34", false},
        {"１２３４", false},  // full-width digits: 12
                              // bytes, no ASCII digit
        {"１２", false},      // 6 bytes of full-width digits
        {"-123", false},
        {"+1234", false},
        {"1234\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidCode(c.code), c.valid) << '"' << c.code << '"';
}

TEST(IsValidCode, NulInsideIsRefused) {
    // The literal is split because "\034" would be read as one octal character, and the length 5
    // keeps the view from ending at the NUL.
    EXPECT_FALSE(
        IsValidCode(std::string_view("12\0"
                                     "34",
                                     5)));
}
