// The dialing layer on a machine where pppd cannot get a link (this one: no PPP in the kernel,
// no peers file installed): a dial must fail with an error number and a reason, pppd must be
// reaped, and nothing of a handle that is no connection may succeed. Also run under
// ThreadSanitizer (supervisor and watcher threads).
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "e2e/Recorder.h"
#include "TempDir.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"

using namespace platform;

namespace {

constexpr HRasConn kGoneHandle = 0x7FFFFFF0;

class Pty {
public:
    Pty() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        char name[64];
        ::ttyname_r(slave_, name, sizeof name);
        path_ = name;
    }
    ~Pty() {
        ::close(master_);
        ::close(slave_);
    }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1, slave_ = -1;
    std::string path_;
};

RasDialTarget TargetOn(const Pty& pty) {
    RasDialTarget t;
    t.port = pty.Path();
    t.deviceName = "Test Modem";
    return t;
}

// Holds the dial once pppd has been reaped, before it records the end, until Release(); so a
// test decides whether pppd's end comes before or after its calls.
class EndGate {
public:
    explicit EndGate(bool hold) : held_(hold) {}
    // The dial has ended when the test has seen the handle go (its status joins it).
    ~EndGate() { Release(); }
    // The watch of a dial held at this gate, its progress going to `rec`.
    DialWatch Watch(DialRecorder& rec) {
        return {rec.Sink(), [this](HRasConn, DialEndStep step) { At(step); }};
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        cv_.notify_all();
    }
    bool WaitFor(DialEndStep step) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(60), [&] { return reached_.count(step); });
    }

private:
    void At(DialEndStep step) {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_.insert(step);
        cv_.notify_all();
        if (step == DialEndStep::PppdReaped) cv_.wait(lock, [&] { return !held_; });
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    bool held_;
    std::set<DialEndStep> reached_;
};

// Waits (bounded) until the layer says the handle is gone: pppd reaped, the port free.
int StatusOnceReleased(HRasConn h) {
    RasConnStatus st;
    int rc = 0;
    for (int i = 0; i < 3000 && (rc = RasGetConnectStatus(h, st)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return rc;
}

TEST(RasLayer, DialFailsWhenThePeersFileIsMissing) {
    ::setenv("ZR5KA_PPP_PEERS", "zr5ka-test-no-such-peers-file", 1);
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_EQ(RasDial(TargetOn(pty), {"apn", "*99***1#", "em", "pw"}, rec.Watch(), h), 0);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(rec.WaitFor([](const auto& ps) {
        for (const DialProgress& p : ps)
            if (p.error != 0) return true;
        return false;
    }));
    const auto ps = rec.Items();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].state, kRasStateOpenPort);
    EXPECT_EQ(ps[0].error, 0);
    EXPECT_EQ(ps[1].error, kRasErrorCannotFindPhonebookEntry);
    // The cause in words, then pppd's own message naming the file.
    const std::string detail = RasDialFailureDetail(h);
    EXPECT_NE(detail.find("peers file"), std::string::npos) << detail;
    EXPECT_NE(detail.find("pppd:\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("zr5ka-test-no-such-peers-file"), std::string::npos) << detail;
    RasConnStatus st;
    ASSERT_EQ(RasGetConnectStatus(h, st), 0);  // held, with its error, until hung up
    EXPECT_EQ(st.dwError, kRasErrorCannotFindPhonebookEntry);
    EXPECT_EQ(st.rasconnstate, kRasStateDisconnected);
    EXPECT_EQ(RasHangUp(h), 0);
    EXPECT_EQ(RasGetConnectStatus(h, st), kRasErrorInvalidHandle);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);  // reaped
    EXPECT_EQ(RasHangUp(h), kRasErrorInvalidHandle);
}

TEST(RasLayer, HangUpWhilePppdStarts) {
    ::setenv("ZR5KA_PPP_PEERS", "zr5ka-test-no-such-peers-file", 1);
    Pty pty;
    DialRecorder rec;
    // pppd without its peers file ends at once: its end waits until the hang-ups are made.
    EndGate gate(true);
    HRasConn h = 0;
    ASSERT_EQ(RasDial(TargetOn(pty), {"apn", "*99***1#", "", ""}, gate.Watch(rec), h), 0);
    EXPECT_EQ(RasHangUp(h), 0);
    EXPECT_EQ(RasHangUp(h), 0);
    gate.Release();
    RasConnStatus st;
    for (int i = 0; i < 3000 && RasGetConnectStatus(h, st) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(RasGetConnectStatus(h, st), kRasErrorInvalidHandle);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);
    // Nothing is told once the hang-up has returned; at most the first state came before.
    EXPECT_LE(rec.Items().size(), 1u);
}

// pppd's early end against the hang-ups, in every order: a hang-up answers 0 until the caller
// has seen the handle go, and nothing is told after the first one; only an end recorded before
// it has told the failure.
enum class PppdEnd { ReapedNotRecorded, RecordedBetween, RecordedBefore };
struct HangUpOrder {
    const char* name;
    PppdEnd end;
    std::size_t told;  // the first state, and the failure when it came first
};

void PrintTo(const HangUpOrder& c, std::ostream* os) { *os << c.name; }

class RasLayerHangUpOrder : public ::testing::TestWithParam<HangUpOrder> {};

TEST_P(RasLayerHangUpOrder, HangUpsAnswerByTheCallsAlone) {
    const HangUpOrder& c = GetParam();
    ::setenv("ZR5KA_PPP_PEERS", "zr5ka-test-no-such-peers-file", 1);
    Pty pty;
    DialRecorder rec;
    EndGate gate(c.end != PppdEnd::RecordedBefore);
    HRasConn h = 0;
    ASSERT_EQ(RasDial(TargetOn(pty), {"apn", "*99***1#", "", ""}, gate.Watch(rec), h), 0);
    if (c.end == PppdEnd::ReapedNotRecorded) {
        ASSERT_TRUE(gate.WaitFor(DialEndStep::PppdReaped));
    }
    if (c.end == PppdEnd::RecordedBefore) {
        ASSERT_TRUE(gate.WaitFor(DialEndStep::EndRecorded));
    }
    EXPECT_EQ(RasHangUp(h), 0);
    if (c.end == PppdEnd::RecordedBetween) {
        gate.Release();
        ASSERT_TRUE(gate.WaitFor(DialEndStep::EndRecorded));
    }
    EXPECT_EQ(RasHangUp(h), 0);
    const auto atHangUp = rec.Items();
    gate.Release();
    EXPECT_EQ(StatusOnceReleased(h), kRasErrorInvalidHandle);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);
    EXPECT_EQ(RasHangUp(h), kRasErrorInvalidHandle);  // gone once its status said so
    const auto ps = rec.Items();
    EXPECT_EQ(ps.size(), atHangUp.size());
    ASSERT_EQ(ps.size(), c.told);
    EXPECT_EQ(ps[0].state, kRasStateOpenPort);
    if (c.told == 2) {
        EXPECT_EQ(ps[1].error, kRasErrorCannotFindPhonebookEntry);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RasLayerHangUpOrder,
    ::testing::Values(HangUpOrder{"PppdReapedItsEndNotRecorded", PppdEnd::ReapedNotRecorded, 1},
                      HangUpOrder{"EndRecordedBetweenTheHangUps", PppdEnd::RecordedBetween, 1},
                      HangUpOrder{"EndRecordedBeforeTheHangUps", PppdEnd::RecordedBefore, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A pppd that cannot be started fails at once, with the cause kept for the caller.
TEST(RasLayer, PppdThatCannotStartFailsAtOnce) {
    TempDir dir;
    const std::string notExecutable = dir.path() + "/pppd";
    { std::ofstream(notExecutable) << "#!/bin/sh\n"; }
    ::chmod(notExecutable.c_str(), 0644);
    struct Case {
        std::string pppd;
        int error;
        const char* causeHas;
    };
    const Case cases[] = {
        {"/nonexistent/pppd", kRasErrorRasmanCannotInitialize, "package ppp"},
        {notExecutable, kRasErrorAccessDenied, "group dip"},
    };
    for (const auto& c : cases) {
        ::setenv("ZR5KA_PPPD", c.pppd.c_str(), 1);
        Pty pty;
        DialRecorder rec;
        HRasConn h = 1;
        EXPECT_EQ(RasDial(TargetOn(pty), {"apn", "*99***1#", "", ""}, rec.Watch(), h), c.error)
            << c.pppd;
        EXPECT_EQ(h, 0u);
        EXPECT_TRUE(rec.Items().empty());
        const std::string detail = RasDialFailureDetail(0);
        EXPECT_NE(detail.find(c.causeHas), std::string::npos) << detail;
        EXPECT_NE(detail.find(c.pppd), std::string::npos) << detail;
    }
    ::unsetenv("ZR5KA_PPPD");
}

TEST(RasLayer, BadNumberIsRefusedBeforePppd) {
    Pty pty;
    HRasConn h = 1;
    EXPECT_EQ(RasDial(TargetOn(pty), {"apn", "*99#;reboot", "", ""}, {}, h),
              kRasErrorInvalidParameter);
    EXPECT_EQ(h, 0u);
}

TEST(RasLayer, NoSuchConnection) {
    RasConnStatus st;
    RasStats stats;
    EXPECT_EQ(RasGetConnectStatus(kGoneHandle, st), kRasErrorInvalidHandle);
    EXPECT_EQ(RasGetConnectStatus(0, st), kRasErrorInvalidHandle);
    EXPECT_EQ(RasHangUp(kGoneHandle), kRasErrorInvalidHandle);
    EXPECT_EQ(RasGetConnectionStatistics(kGoneHandle, stats), kRasErrorInvalidHandle);
    // This process is no pppd, whatever its id.
    EXPECT_EQ(RasGetConnectStatus(static_cast<HRasConn>(::getpid()), st), kRasErrorInvalidHandle);
}

TEST(RasLayer, NotificationsRegisterAndCancel) {
    Event any, one;
    EXPECT_EQ(RasConnectionNotification(0, &any, kRasNotifyConnection), 0);
    EXPECT_EQ(RasConnectionNotification(kGoneHandle, &one, kRasNotifyDisconnection), 0);
    EXPECT_EQ(RasConnectionNotification(0, nullptr, kRasNotifyConnection),
              kRasErrorInvalidParameter);
    EXPECT_EQ(RasConnectionNotification(0, &any, 0), kRasErrorInvalidParameter);
    // The end of a connection that is not there is told at once.
    EXPECT_TRUE(one.Wait(30000));
    RasCancelNotifications(&any);
    RasCancelNotifications(&one);
}

}  // namespace
