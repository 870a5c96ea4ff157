// The dial-up manager's connection side without a connection: what every step does when there
// is nothing to dial, adopt or hang up, and the monitor's life. Also run under ThreadSanitizer.
#include "dialup/CRasConnection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "e2e/DialRecorder.h"
#include "TempDir.h"

namespace {

constexpr unsigned kConnectionEvent = 0x8000 + 0x65;
// A handle of no connection: no process has this id.
constexpr platform::HRasConn kGoneHandle = 0x7FFFFFF0;

// A process the layer takes for a pppd of another program that does not end on the hang-up's
// SIGTERM: its connection stays until the test ends it.
class StubbornPppd {
public:
    StubbornPppd() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_NAME, "pppd");
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            ::sigprocmask(SIG_BLOCK, &term, nullptr);
            (void)!::write(ready[1], "r", 1);
            for (;;) ::pause();
        }
        char c;
        if (pid_ > 0 && ::read(ready[0], &c, 1) != 1) End();
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StubbornPppd() { End(); }
    platform::HRasConn Handle() const { return static_cast<platform::HRasConn>(pid_); }
    // Killed and reaped: its handle is no connection from now on.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::size_t CountOf(const std::vector<DialRecorder::Message>& ms, ConnectionEvent event) {
    return static_cast<std::size_t>(std::count_if(ms.begin(), ms.end(), [&](const auto& m) {
        return m.wParam == static_cast<std::uintptr_t>(event);
    }));
}

TEST(CRasConnection, StartsIdle) {
    CRasConnection c;
    EXPECT_EQ(c.Connection, 0u);
    EXPECT_EQ(c.Connected, 0);
    EXPECT_EQ(c.MonitoredConnection.hrasconn, 0u);
    EXPECT_EQ(c.BytesSent, 0);
    EXPECT_EQ(c.ConnectionEnd.GetStatus(), platform::COleDateTime::null);
    EXPECT_FALSE(c.MonitorThread.joinable());
    EXPECT_EQ(c.StopMonitor(), 0);  // no thread: nothing to stop
}

TEST(CRasConnection, NothingToHangUpOrCount) {
    CRasConnection c;
    EXPECT_EQ(c.HangUp(false, true), 0);
    EXPECT_EQ(c.HangUp(false, true), 0);
    EXPECT_EQ(c.HangUp(true, false), 0);
    EXPECT_EQ(c.IsConnected(), 0);
    c.BytesSent = 77;
    EXPECT_EQ(c.UpdateStatistics(), 908);
    EXPECT_EQ(c.BytesSent, 77);  // unchanged
    c.MonitoredConnection.hrasconn = kGoneHandle;
    EXPECT_EQ(c.UpdateStatistics(), 908);
    c.Connection = kGoneHandle;
    EXPECT_EQ(c.IsConnected(), 0);
    EXPECT_EQ(c.HangUp(false, true), 0);
    EXPECT_EQ(c.Connection, 0u);
}

TEST(CRasConnection, DialOfAMissingEntryFailsAndResetsTheFields) {
    TempDir dir;
    CRasConnection c;
    c.PhonebookPath = dir.path() + "/ZR5KAUTL.pbk";
    c.BytesSent = 5;
    c.LastDuration = 9;
    c.ConnectionEnd = platform::COleDateTime::GetCurrentTime();
    DialRecorder rec;
    EXPECT_NE(c.StartDial("no.such.entry", nullptr, nullptr, nullptr, &rec), 0);
    EXPECT_EQ(c.Connection, 0u);
    EXPECT_EQ(c.ConnectionEntryName, "no.such.entry");
    EXPECT_EQ(c.BytesSent, 0);
    EXPECT_EQ(c.LastDuration, 0u);
    EXPECT_EQ(c.ConnectionEnd.GetStatus(), platform::COleDateTime::null);
    EXPECT_TRUE(rec.Messages().empty());
}

TEST(CRasConnection, MonitorAnswersHangUpAndStops) {
    CRasConnection c;
    DialRecorder rec;
    ASSERT_EQ(c.StartMonitor(&rec, kConnectionEvent), 0);
    EXPECT_TRUE(c.MonitorThread.joinable());
    // An asked hang-up of a connection that has gone meanwhile still reports its end.
    c.Connection = kGoneHandle;
    ASSERT_EQ(c.HangUp(true, false), 0);
    ASSERT_TRUE(rec.WaitFor([](const auto& ms) { return !ms.empty(); }, 60));
    const auto ms = rec.Messages();
    EXPECT_EQ(ms[0].message, kConnectionEvent);
    EXPECT_EQ(ms[0].wParam, 2u);
    EXPECT_EQ(c.Connection, 0u);
    EXPECT_EQ(c.Connected, 0);
    EXPECT_EQ(c.StopMonitor(), 0);
    EXPECT_FALSE(c.MonitorThread.joinable());
    EXPECT_EQ(c.StopMonitor(), 0);
}

TEST(CRasConnection, MonitorStartsAndStopsAgain) {
    CRasConnection c;
    DialRecorder rec;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(c.StartMonitor(&rec, kConnectionEvent), 0);
        ASSERT_EQ(c.StopMonitor(), 0);
    }
    // No connection over the card modem on this machine: nothing was adopted.
    for (const auto& m : rec.Messages()) EXPECT_NE(m.wParam, 0u);
}

// A stop while the monitor waits for a hang-up that does not end: the monitor ends with the stop
// (it never lives on beside a restarted one), tells nothing more, and leaves the handle to a
// later hang-up.
TEST(CRasConnection, StopDuringAHangUpEndsTheMonitor) {
    StubbornPppd pppd;
    ASSERT_NE(pppd.Handle(), 0u);
    platform::RasConnStatus status;
    ASSERT_EQ(platform::RasGetConnectStatus(pppd.Handle(), status), 0);
    DialRecorder first, second;
    {
        CRasConnection c;
        ASSERT_EQ(c.StartMonitor(&first, kConnectionEvent), 0);
        c.Connection = pppd.Handle();
        ASSERT_EQ(c.HangUp(true, false), 0);
        ASSERT_EQ(c.StopMonitor(), 0);
        EXPECT_FALSE(c.MonitorThread.joinable());
        EXPECT_EQ(c.Connection, pppd.Handle());
        pppd.End();
        // Started again, one monitor answers the hang-up asked now.
        ASSERT_EQ(c.StartMonitor(&second, kConnectionEvent), 0);
        ASSERT_EQ(c.HangUp(true, false), 0);
        ASSERT_TRUE(second.WaitFor(
            [](const auto& ms) { return CountOf(ms, ConnectionEvent::HangUpDone) > 0; }, 60));
        EXPECT_EQ(c.Connection, 0u);
        ASSERT_EQ(c.StopMonitor(), 0);
    }
    EXPECT_EQ(CountOf(first.Messages(), ConnectionEvent::HangUpDone), 0u);
    EXPECT_EQ(CountOf(second.Messages(), ConnectionEvent::HangUpDone), 1u);
}

TEST(CRasConnection, KeepsAConnectionEndSetByTheWindow) {
    CRasConnection c;
    const auto end = platform::COleDateTime(2026, 12, 18, 10, 0, 0);
    c.SetConnectionEnd(end);
    auto lock = c.LockConnectionFields();
    EXPECT_TRUE(c.ConnectionEnd.IsValid());
}

}  // namespace
