#include "windows/rules/TrayAddRetry.h"

#include <gtest/gtest.h>

TEST(TrayAddRetry, ThreeAttemptsThenNothingMore) {
    struct Case {
        int attempt;
        bool available;
        TrayAddStep step;
    };
    const Case cases[] = {
        {1, true, TrayAddStep::Added},   {1, false, TrayAddStep::RetryLater},
        {2, true, TrayAddStep::Added},   {2, false, TrayAddStep::RetryLater},
        {3, true, TrayAddStep::Added},   {3, false, TrayAddStep::GiveUp},
        {4, false, TrayAddStep::GiveUp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextTrayAddStep(c.attempt, c.available), c.step)
            << c.attempt << " " << c.available;
}
