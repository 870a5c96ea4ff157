#include <gtest/gtest.h>

#include "windows/rules/IntegerField.h"

namespace {

TEST(CheckIntegerField, DigitsOnlyThenTheInclusiveRange) {
    struct Case {
        const char* text;
        IntegerFieldCheck check;
        int value;
    };
    using enum IntegerFieldCheck;
    const Case cases[] = {
        {"10", Valid, 10},
        {"60", Valid, 60},
        {"30", Valid, 30},
        {"010", Valid, 10},
        {"9", OutOfRange, 0},
        {"0", OutOfRange, 0},
        {"61", OutOfRange, 0},
        {"", OutOfRange, 0},
        {"99999999999", OutOfRange, 0},
        {"99999999999999999999999999999999", OutOfRange, 0},
        {"1a", NotDigits, 0},
        {"abc", NotDigits, 0},
        {"-10", NotDigits, 0},
        {"+10", NotDigits, 0},
        {" 30", NotDigits, 0},
        {"30 ", NotDigits, 0},
        {"3 0", NotDigits, 0},
        {"1.5", NotDigits, 0},
        {"３０", NotDigits, 0},  // full-width digits
        {"0x1f", NotDigits, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(CheckIntegerField(c.text, 10, 60, value), c.check) << '"' << c.text << '"';
        if (c.check == Valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
