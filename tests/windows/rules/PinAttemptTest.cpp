#include <gtest/gtest.h>

#include "windows/rules/PinAttempt.h"

namespace {

TEST(ClassifyPinAttempt, TheCardsAnswerAndTheAttemptsLeftBeforeIt) {
    struct Case {
        int result;
        int before;
        PinAttemptOutcome outcome;
    };
    using enum PinAttemptOutcome;
    const Case cases[] = {
        {0x0000, 3, Accepted},  {0x0000, 1, Accepted},
        {0x4010, 3, AskAgain},  {0x4010, 2, AskAgain},   // +CME ERROR: 16, incorrect password
        {0x4010, 1, Blocked},   {0x4010, 0, Blocked},
        {0x400C, 3, Blocked},                            // +CME ERROR: 12, PUK required
        {0x400E, 3, CommError},                          // SIM busy
        {0x4003, 3, CommError}, {3, 3, CommError},       // not allowed; plain ERROR
        {4, 3, CommError},      {8, 3, CommError},       // garbled; no answer (card gone)
        {0x2004, 3, CommError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPinAttempt(c.result, c.before), c.outcome)
            << std::hex << c.result << " with " << std::dec << c.before << " left";
}

}  // namespace
