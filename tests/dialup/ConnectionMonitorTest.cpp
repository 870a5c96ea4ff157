// The dial-up side's connection parts without a connection: what the held connection's steps
// leave, what the dialer and the monitor do when there is nothing to dial, adopt or hang up, and
// the monitor's life. Also run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "TempDir.h"
#include "RasResultPrint.h"
#include "dialup/CDialupManager.h"
#include "dialup/StubbornPppd.h"
#include "e2e/Recorder.h"

namespace {

using platform::FormatLocalTime;
using platform::LocalTime;

// A handle of no connection: no process has this id.
constexpr platform::HRasConn kGoneHandle = 0x7FFFFFF0;

const LocalTime kNoon = platform::ParseLocalTime("2026/12/18 12:00:00").value();

using ChangeRecorder = Recorder<ConnectionChange>;

std::size_t CountOf(const std::vector<ConnectionChange>& cs, ConnectionEvent event) {
    return static_cast<std::size_t>(std::count_if(
        cs.begin(), cs.end(), [&](const ConnectionChange& c) { return c.event == event; }));
}

platform::RasConn Found(platform::HRasConn handle, const char* entry) {
    platform::RasConn c;
    c.handle = handle;
    c.entryName = entry;
    c.deviceName = "VOLANTE ZR5KA Modem";
    return c;
}

platform::RasStats Counters(std::uint32_t sent, std::uint32_t received, std::uint32_t ms) {
    platform::RasStats s;
    s.bytesSent = sent;
    s.bytesReceived = received;
    s.connectMilliseconds = ms;
    return s;
}

// The steps of the held connection, each as the other thread sees it afterwards.
TEST(HeldConnection, AdoptionKeepsAHandleHeldAndCountsFromZero) {
    struct Case {
        const char* name;
        platform::HRasConn held;  // before the adoption
        platform::HRasConn expected;
    };
    const Case cases[] = {
        {"a connection dialled elsewhere is taken", 0, 4242},
        {"our own dial keeps its handle", 777, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldConnection held;
        held.BeginDial("old.example");
        held.Count(Counters(500, 600, 70000), kNoon);
        held.SetHandle(c.held);
        held.Adopt(Found(4242, "mopera.net"), kNoon);
        const ConnectionSnapshot s = held.Snapshot();
        EXPECT_EQ(s.state, ConnectionState::Up);
        EXPECT_EQ(s.link, static_cast<std::int64_t>(c.expected));
        EXPECT_EQ(s.entry, "mopera.net");
        EXPECT_EQ(s.sent, 0);
        EXPECT_EQ(s.milliseconds, 0u);
        EXPECT_EQ(s.start, kNoon);
        EXPECT_EQ(held.Monitored().handle, 4242u);
        // The counters go on from zero, not from those of the connection before.
        held.Count(Counters(10, 20, 61500), kNoon);
        EXPECT_EQ(held.Snapshot().sent, 10);
        EXPECT_EQ(held.Snapshot().received, 20);
        EXPECT_EQ(held.Snapshot().milliseconds, 61500u);
    }
}

TEST(HeldConnection, ItsStartFollowsTheTimeOnLineInWholeSeconds) {
    HeldConnection held;
    held.Adopt(Found(1, "e"), kNoon);
    held.Count(Counters(0, 0, 90999), kNoon);
    EXPECT_EQ(FormatLocalTime(held.Snapshot().start.value(), "%H:%M:%S"), "11:58:30");
    held.MarkEnded(kNoon + std::chrono::seconds(5));
    const ConnectionSnapshot s = held.Snapshot();
    EXPECT_EQ(s.state, ConnectionState::Ended);
    EXPECT_EQ(FormatLocalTime(s.end.value(), "%H:%M:%S"), "12:00:05");
    // A new dial starts afresh: no end, nothing counted, not up.
    held.BeginDial("next.example");
    EXPECT_EQ(held.Snapshot().state, ConnectionState::Idle);
    EXPECT_FALSE(held.Snapshot().end.has_value());
    EXPECT_EQ(held.Snapshot().entry, "next.example");
}

TEST(ConnectionSide, StartsIdle) {
    CDialupManager d;
    const ConnectionSnapshot s = d.Monitor().Snapshot();
    EXPECT_EQ(s.state, ConnectionState::Idle);
    EXPECT_EQ(s.link, 0);
    EXPECT_EQ(s.sent, 0);
    EXPECT_FALSE(s.end.has_value());
    EXPECT_EQ(d.Dialing().Handle(), 0u);
    EXPECT_FALSE(d.Monitor().Running());
    d.Monitor().Stop();
    EXPECT_FALSE(d.Monitor().Running());  // no thread: nothing to stop
}

TEST(ConnectionSide, NothingToHangUpOrCount) {
    HeldConnection held;
    EntryStore store;
    Dialer dialer(store, held);
    ConnectionMonitor monitor(held);
    dialer.HangUp(true);
    EXPECT_EQ(dialer.Handle(), 0u);
    dialer.HangUp(true);
    EXPECT_EQ(dialer.Handle(), 0u);
    monitor.RequestHangUp();  // no monitor thread, no connection: nothing
    EXPECT_FALSE(dialer.IsConnected());
    held.Count(Counters(77, 0, 0), kNoon);
    EXPECT_FALSE(monitor.UpdateStatistics());
    EXPECT_EQ(monitor.Snapshot().sent, 77);  // unchanged
    held.SetMonitored(Found(kGoneHandle, "gone"));
    EXPECT_FALSE(monitor.UpdateStatistics());
    EXPECT_EQ(monitor.Snapshot().sent, 77);
    held.SetHandle(kGoneHandle);
    EXPECT_FALSE(dialer.IsConnected());
    dialer.HangUp(true);
    EXPECT_EQ(dialer.Handle(), 0u);
}

TEST(ConnectionSide, DialOfAMissingEntryFailsAndStartsTheConnectionAfresh) {
    TempDir dir;
    EntryStore store;
    store.Initialize((dir.path() + "/ZR5KAUTL.dat").c_str(), (dir.path() + "/ZR5KAUTL.pbk").c_str(),
                     "VOLANTE ZR5KA Modem");
    HeldConnection held;
    Dialer dialer(store, held);
    // The figures and the end of a connection before.
    held.Count(Counters(5, 0, 9), kNoon);
    held.MarkEnded(kNoon);
    DialRecorder rec;
    EXPECT_NE(dialer.Dial("no.such.entry", rec.Sink()), platform::RasResult::Success);
    EXPECT_EQ(dialer.Handle(), 0u);
    const ConnectionSnapshot s = held.Snapshot();
    EXPECT_EQ(s.entry, "no.such.entry");
    EXPECT_EQ(s.sent, 0);
    EXPECT_FALSE(s.end.has_value());
    // The last counters start from zero too: the next 1000 ms count whole.
    held.Count(Counters(0, 0, 1000), kNoon);
    EXPECT_EQ(held.Snapshot().milliseconds, 1000u);
    EXPECT_TRUE(rec.Items().empty());
}

TEST(ConnectionSide, MonitorAnswersHangUpAndStops) {
    HeldConnection held;
    ConnectionMonitor monitor(held);
    ChangeRecorder rec;
    monitor.Start(rec.Sink());
    ASSERT_TRUE(monitor.Running());
    // An asked hang-up of a connection that has gone meanwhile still reports its end.
    held.SetHandle(kGoneHandle);
    monitor.RequestHangUp();
    ASSERT_TRUE(rec.WaitFor([](const auto& cs) { return !cs.empty(); }, 60));
    const auto cs = rec.Items();
    EXPECT_EQ(cs[0].event, ConnectionEvent::HangUpDone);
    EXPECT_EQ(cs[0].snapshot.link, 0);  // the snapshot is the one after the step
    EXPECT_EQ(held.Handle(), 0u);
    EXPECT_NE(held.Snapshot().state, ConnectionState::Up);
    monitor.Stop();
    EXPECT_FALSE(monitor.Running());
    monitor.Stop();
    EXPECT_FALSE(monitor.Running());
}

TEST(ConnectionSide, MonitorStartsAndStopsAgain) {
    HeldConnection held;
    ConnectionMonitor monitor(held);
    ChangeRecorder rec;
    for (int round = 0; round < 3; ++round) {
        monitor.Start(rec.Sink());
        ASSERT_TRUE(monitor.Running());
        monitor.Stop();
        EXPECT_FALSE(monitor.Running());
    }
    // No connection over the card modem on this machine: nothing was adopted.
    EXPECT_EQ(CountOf(rec.Items(), ConnectionEvent::Up), 0u);
}

// A stop while the monitor waits for a hang-up that does not end: the monitor ends with the stop
// (it never lives on beside a restarted one), tells nothing more, and leaves the handle to a
// later hang-up.
TEST(ConnectionSide, StopDuringAHangUpEndsTheMonitor) {
    StubbornPppd pppd;
    ASSERT_NE(pppd.Handle(), 0u);
    platform::RasConnStatus status;
    ASSERT_EQ(platform::RasGetConnectStatus(pppd.Handle(), status), platform::RasResult::Success);
    ChangeRecorder first, second;
    {
        HeldConnection held;
        ConnectionMonitor monitor(held);
        monitor.Start(first.Sink());
        ASSERT_TRUE(monitor.Running());
        held.SetHandle(pppd.Handle());
        monitor.RequestHangUp();
        monitor.Stop();
        EXPECT_FALSE(monitor.Running());
        EXPECT_EQ(held.Handle(), pppd.Handle());
        pppd.End();
        // Started again, one monitor answers the hang-up asked now.
        monitor.Start(second.Sink());
        ASSERT_TRUE(monitor.Running());
        monitor.RequestHangUp();
        ASSERT_TRUE(second.WaitFor(
            [](const auto& cs) { return CountOf(cs, ConnectionEvent::HangUpDone) > 0; }, 60));
        EXPECT_EQ(held.Handle(), 0u);
        monitor.Stop();
        EXPECT_FALSE(monitor.Running());
    }
    EXPECT_EQ(CountOf(first.Items(), ConnectionEvent::HangUpDone), 0u);
    EXPECT_EQ(CountOf(second.Items(), ConnectionEvent::HangUpDone), 1u);
}

}  // namespace
