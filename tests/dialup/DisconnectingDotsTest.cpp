#include "dialup/DisconnectingDots.h"

#include <gtest/gtest.h>

TEST(DisconnectingDots, FourStatesInACycle) {
    struct Step {
        int before;
        const char* dots;
        int after;
    };
    const Step steps[] = {
        {0, " .", 1},
        {1, " ..", 2},
        {2, " ...", 3},
        {3, " ", 0},
        // A counter out of its range (never set so by the dialog) starts the cycle over.
        {-5, " ", 0},
        {7, " ", 0},
    };
    for (const Step& s : steps) {
        int counter = s.before;
        EXPECT_EQ(NextDisconnectingDots(counter), s.dots) << s.before;
        EXPECT_EQ(counter, s.after) << s.before;
    }
}
