#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Event;

TEST(Event, AutoResetIsConsumedByOneWait) {
    Event e;
    e.Set();
    // Signals are not counted, so two Sets still satisfy one wait.
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    EXPECT_FALSE(e.Wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset) {
    Event e(Event::ResetMode::Manual, true);
    EXPECT_TRUE(e.Wait(0));
    EXPECT_TRUE(e.Wait(0));
    e.Reset();
    EXPECT_FALSE(e.Wait(0));
}

TEST(WaitAny, ReturnsLowestSignalledIndexThenTimesOut) {
    Event a, b, c;
    c.Set();
    b.Set();
    EXPECT_TRUE(platform::WaitAny({&a, &b, &c}, 0).Is(1));
    EXPECT_TRUE(platform::WaitAny({&a, &b, &c}, 0).Is(2));
    EXPECT_TRUE(platform::WaitAny({&a, &b, &c}, 10).TimedOut());
}

TEST(WaitAny, WakesOnSetFromAnotherThread) {
    Event a, b;
    std::thread t([&] { b.Set(); });
    EXPECT_TRUE(platform::WaitAny({&a, &b}, platform::kInfinite).Is(1));
    t.join();
}

TEST(LockedQueue, KeepsOrder) {
    platform::LockedQueue<int> q;
    q.Push(1);
    q.Push(2);
    EXPECT_EQ(q.Size(), 2u);
    EXPECT_EQ(q.Pop(), 1);
    EXPECT_EQ(q.Pop(), 2);
    EXPECT_FALSE(q.Pop());
}
