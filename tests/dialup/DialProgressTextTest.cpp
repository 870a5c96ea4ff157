#include "dialup/DialProgressText.h"

#include <gtest/gtest.h>

#include "res/StringIds.h"

namespace {

TEST(DialProgressText, EachReportedStateHasItsTextAndNoOtherHasOne) {
    struct Case {
        unsigned state;
        int text;
    };
    const Case cases[] = {
        {0x0000, IDS_DIAL_OPEN_PORT},
        {0x0001, 0},  // the port opened: no text
        {0x0002, IDS_DIAL_CONNECT_DEVICE},
        {0x0003, IDS_DIAL_DEVICE_CONNECTED},
        {0x0004, 0},
        {0x0005, IDS_DIAL_AUTHENTICATE},
        {0x000E, IDS_DIAL_AUTHENTICATED},
        {0x2000, IDS_DIAL_CONNECTED},
        {0x2001, 0},  // disconnected
        {0xFFFFFFFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialProgressText(static_cast<platform::DialStep>(c.state)), c.text) << c.state;
}

}  // namespace
