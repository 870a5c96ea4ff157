// Every result an entry command can end with has its words.
#include "dialup/DialupResultText.h"

#include <gtest/gtest.h>

namespace {

TEST(DialupResultText, EveryEntryResultHasWords) {
    for (int code : {87, 123, 183, 603, 621, 623, 624, 901, 902, 903, 904, 905, 906, 907, 908, 951,
                     952, 691, 633})
        EXPECT_FALSE(DialupResultText(code).empty()) << code;
    EXPECT_EQ(DialupResultText(0), "");
    EXPECT_EQ(DialupResultText(623), "no entry of that name");
}

}  // namespace
