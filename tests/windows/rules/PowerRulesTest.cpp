#include <gtest/gtest.h>

#include "windows/rules/CardState.h"
#include "windows/rules/PowerRules.h"

TEST(PowerRules, SleepBlockReason) {
    struct Case {
        bool portOpen, pin, sheet;
        int reason;
    } cases[] = {
        {false, false, false, 0},
        {true, false, false, 0},     // a card preparation or the signal display: sleep may come
        {true, true, false, 239},    // a PIN dialog holds the port
        {false, true, false, 239},   // between the PIN command's card steps
        {true, false, true, 240},    // the sheet with the port (its APN steps)
        {false, false, true, 241},   // the sheet alone
        {true, true, true, 240},     // the sheet's text wins, as in the refusal message
        {false, true, true, 241},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SleepBlockReason(c.portOpen, c.pin, c.sheet), c.reason)
            << c.portOpen << c.pin << c.sheet;
}

TEST(PowerRules, SleepSignalAgainstSuspending) {
    EXPECT_EQ(ReadSleepSignal(true, false), SleepSignal::Suspend);
    EXPECT_EQ(ReadSleepSignal(true, true), SleepSignal::RepeatedSuspend);
    EXPECT_EQ(ReadSleepSignal(false, true), SleepSignal::Resume);
    EXPECT_EQ(ReadSleepSignal(false, false), SleepSignal::ResumeWithoutSuspend);
}

TEST(PowerRules, SuspendSteps) {
    struct Case {
        bool portOpen;
        std::int32_t state;
        bool suspending;
        bool stop, pending, clear;
    } cases[] = {
        {false, Ready, false, false, false, true},
        {false, NoCard, false, false, false, true},
        {true, SignalWatch, false, true, false, true},   // stopping the display closes the port
        {false, SignalWatch, false, false, false, true},  // display without port: nothing to stop
        {true, Ready, false, false, true, true},          // a PIN dialog's open port (forced)
        {true, PinNotEntered, false, false, true, true},  // the PIN asked at start
        {true, Ready, true, false, true, false},          // arrival from before is kept
        {false, OwnConnection, false, false, false, true},
    };
    for (const auto& c : cases) {
        const SuspendSteps s = PlanSuspend(c.portOpen, c.state, c.suspending);
        EXPECT_EQ(s.stopSignalWatch, c.stop) << c.portOpen << " " << c.state;
        EXPECT_EQ(s.resumePending, c.pending) << c.portOpen << " " << c.state;
        EXPECT_EQ(s.clearArrival, c.clear) << c.portOpen << " " << c.state;
    }
}

TEST(PowerRules, SessionEndSteps) {
    struct Case {
        bool connected;
        std::int32_t state;
        bool recorded;
        bool record, hangUp;
    } cases[] = {
        {true, OwnConnection, false, true, true},
        {true, OwnConnection, true, false, true},      // the second end message records nothing
        {true, ForeignConnection, false, false, false},  // another program's line is left up
        {false, OwnConnection, false, false, false},   // already down: the monitor records it
        {false, Ready, false, false, false},
    };
    for (const auto& c : cases) {
        const SessionEndSteps s = PlanSessionEnd(c.connected, c.state, c.recorded);
        EXPECT_EQ(s.record, c.record) << c.connected << " " << c.state << " " << c.recorded;
        EXPECT_EQ(s.hangUp, c.hangUp) << c.connected << " " << c.state << " " << c.recorded;
    }
}
