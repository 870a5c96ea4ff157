// The windows' thread's pause: a local event loop that keeps timers and queued calls going, and
// holds back what must not run inside the exchange that paused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <string>
#include <unistd.h>

#include "windows/kit/EventLoopPause.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void Pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(EventLoopPause, TimersAndQueuedCallsRunDuringIt) {
    EventLoopPause pause;
    bool timerInPause = false, queuedInPause = false;
    QTimer::singleShot(10ms, &pause, [&] { timerInPause = pause.Pausing(); });
    QMetaObject::invokeMethod(
        &pause, [&] { queuedInPause = pause.Pausing(); }, Qt::QueuedConnection);
    int finished = 0;
    QObject::connect(&pause, &EventLoopPause::finished, [&] { ++finished; });

    const auto start = Clock::now();
    platform::PauseFor(100ms);
    EXPECT_GE(Clock::now() - start, 100ms);
    EXPECT_FALSE(pause.Pausing());
    EXPECT_TRUE(timerInPause);
    EXPECT_TRUE(queuedInPause);
    EXPECT_EQ(finished, 1);
}

// A notifier that fires during a pause reads nothing then and fires again after it.
TEST(EventLoopPause, ANotifierHeldBackFiresAgainAfterThePause) {
    EventLoopPause pause;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    int heldBack = 0, reads = 0;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        if (pause.HoldBack(notifier)) {
            ++heldBack;
            return;
        }
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
        ++reads;
    });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    platform::PauseFor(100ms);
    EXPECT_LE(heldBack, 1) << "the notifier kept firing during the pause";
    EXPECT_EQ(reads, 0);
    Pump(100);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(notifier.isEnabled());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(EventLoopPause, WorkAskedForDuringAPauseRunsAfterItInOrder) {
    EventLoopPause pause;
    std::string ran;
    pause.OutsidePause(&pause, [&] { ran += "now;"; });
    EXPECT_EQ(ran, "now;");
    bool exchangeDone = false;
    QTimer::singleShot(10ms, &pause, [&] {
        pause.OutsidePause(&pause, [&] { ran += exchangeDone ? "a;" : "a-inside;"; });
        pause.OutsidePause(&pause, [&] { ran += "b;"; });
    });
    platform::PauseFor(50ms);
    EXPECT_EQ(ran, "now;") << "kept work ran inside the pause";
    exchangeDone = true;  // the exchange that paused goes on, then returns to the event loop
    Pump(50);
    EXPECT_EQ(ran, "now;a;b;");
}

TEST(EventLoopPause, APauseInsideAPauseEndsAsOne) {
    EventLoopPause pause;
    int finished = 0;
    QObject::connect(&pause, &EventLoopPause::finished, [&] { ++finished; });
    int finishedAfterInner = -1;
    bool pausingAfterInner = false;
    QTimer::singleShot(10ms, &pause, [&] {
        platform::PauseFor(20ms);
        finishedAfterInner = finished;
        pausingAfterInner = pause.Pausing();
    });
    platform::PauseFor(100ms);
    EXPECT_EQ(finishedAfterInner, 0) << "finished came at the end of the inner pause";
    EXPECT_TRUE(pausingAfterInner);
    EXPECT_EQ(finished, 1);
}

TEST(EventLoopPause, GoneItLeavesTheThreadToSleepAgain) {
    { EventLoopPause pause; }
    bool timerRan = false;
    QTimer::singleShot(0ms, [&] { timerRan = true; });
    platform::PauseFor(30ms);
    EXPECT_FALSE(timerRan) << "the thread still ran its events while it paused";
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
}

}  // namespace
