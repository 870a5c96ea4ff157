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
#include "RasResultPrint.h"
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

// A dial of entry "apn" on the pseudo-terminal; a user name or a password gives the pipe.
PppDialRequest RequestOn(const Pty& pty, const std::string& number, const std::string& user = "",
                         const std::string& password = "") {
    PppDialRequest r;
    r.port = pty.Path();
    r.deviceName = "Test Modem";
    r.phoneNumber = number;
    r.entryName = "apn";
    r.userName = user;
    r.hasPassword = !user.empty() || !password.empty();
    r.peersName = RasPeersName();
    return r;
}

// Starts the dial; its handle in `h` (0 when none was started).
RasResult Dial(const PppDialRequest& request, const std::string& password, DialWatch watch,
               HRasConn& h) {
    const StartedDial started = StartPppd(request, password, std::move(watch));
    h = started.handle;
    return started.result;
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
RasResult StatusOnceReleased(HRasConn h) {
    RasConnStatus st;
    RasResult rc = RasResult::Success;
    for (int i = 0; i < 3000 && (rc = RasGetConnectStatus(h, st)) == RasResult::Success; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return rc;
}

TEST(RasLayer, DialFailsWhenThePeersFileIsMissing) {
    ::setenv("ZR5KA_PPP_PEERS", "zr5ka-test-no-such-peers-file", 1);
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_EQ(Dial(RequestOn(pty, "*99***1#", "em", "pw"), "pw", rec.Watch(), h),
              RasResult::Success);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(rec.WaitFor([](const auto& ps) {
        for (const DialEvent& p : ps)
            if (p.Failed()) return true;
        return false;
    }));
    const auto ps = rec.Items();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].step, DialStep::OpenPort);
    EXPECT_FALSE(ps[0].Failed());
    EXPECT_EQ(ps[1].failure, RasResult::CannotFindEntry);
    // The cause in words, then pppd's own message naming the file.
    const std::string detail = RasDialFailureDetail(h);
    EXPECT_NE(detail.find("peers file"), std::string::npos) << detail;
    EXPECT_NE(detail.find("pppd:\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("zr5ka-test-no-such-peers-file"), std::string::npos) << detail;
    RasConnStatus st;
    ASSERT_EQ(RasGetConnectStatus(h, st),
              RasResult::Success);  // held, with its error, until hung up
    EXPECT_EQ(st.error, RasResult::CannotFindEntry);
    EXPECT_EQ(st.state, DialStep::Disconnected);
    EXPECT_EQ(RasHangUp(h), RasResult::Success);
    EXPECT_EQ(RasGetConnectStatus(h, st), RasResult::InvalidHandle);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);  // reaped
    EXPECT_EQ(RasHangUp(h), RasResult::InvalidHandle);
}

TEST(RasLayer, HangUpWhilePppdStarts) {
    ::setenv("ZR5KA_PPP_PEERS", "zr5ka-test-no-such-peers-file", 1);
    Pty pty;
    DialRecorder rec;
    // pppd without its peers file ends at once: its end waits until the hang-ups are made.
    EndGate gate(true);
    HRasConn h = 0;
    ASSERT_EQ(Dial(RequestOn(pty, "*99***1#"), "", gate.Watch(rec), h), RasResult::Success);
    EXPECT_EQ(RasHangUp(h), RasResult::Success);
    EXPECT_EQ(RasHangUp(h), RasResult::Success);
    gate.Release();
    RasConnStatus st;
    for (int i = 0; i < 3000 && RasGetConnectStatus(h, st) == RasResult::Success; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(RasGetConnectStatus(h, st), RasResult::InvalidHandle);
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
    ASSERT_EQ(Dial(RequestOn(pty, "*99***1#"), "", gate.Watch(rec), h), RasResult::Success);
    if (c.end == PppdEnd::ReapedNotRecorded) {
        ASSERT_TRUE(gate.WaitFor(DialEndStep::PppdReaped));
    }
    if (c.end == PppdEnd::RecordedBefore) {
        ASSERT_TRUE(gate.WaitFor(DialEndStep::EndRecorded));
    }
    EXPECT_EQ(RasHangUp(h), RasResult::Success);
    if (c.end == PppdEnd::RecordedBetween) {
        gate.Release();
        ASSERT_TRUE(gate.WaitFor(DialEndStep::EndRecorded));
    }
    EXPECT_EQ(RasHangUp(h), RasResult::Success);
    const auto atHangUp = rec.Items();
    gate.Release();
    EXPECT_EQ(StatusOnceReleased(h), RasResult::InvalidHandle);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);
    EXPECT_EQ(RasHangUp(h), RasResult::InvalidHandle);  // gone once its status said so
    const auto ps = rec.Items();
    EXPECT_EQ(ps.size(), atHangUp.size());
    ASSERT_EQ(ps.size(), c.told);
    EXPECT_EQ(ps[0].step, DialStep::OpenPort);
    if (c.told == 2) {
        EXPECT_EQ(ps[1].failure, RasResult::CannotFindEntry);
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
        RasResult error;
        const char* causeHas;
    };
    const Case cases[] = {
        {"/nonexistent/pppd", RasResult::CannotStartPppd, "package ppp"},
        {notExecutable, RasResult::AccessDenied, "group dip"},
    };
    for (const auto& c : cases) {
        ::setenv("ZR5KA_PPPD", c.pppd.c_str(), 1);
        Pty pty;
        DialRecorder rec;
        HRasConn h = 1;
        EXPECT_EQ(Dial(RequestOn(pty, "*99***1#"), "", rec.Watch(), h), c.error) << c.pppd;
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
    EXPECT_EQ(Dial(RequestOn(pty, "*99#;reboot"), "", {}, h), RasResult::InvalidParameter);
    EXPECT_EQ(h, 0u);
}

TEST(RasLayer, NoSuchConnection) {
    RasConnStatus st;
    RasStats stats;
    EXPECT_EQ(RasGetConnectStatus(kGoneHandle, st), RasResult::InvalidHandle);
    EXPECT_EQ(RasGetConnectStatus(0, st), RasResult::InvalidHandle);
    EXPECT_EQ(RasHangUp(kGoneHandle), RasResult::InvalidHandle);
    EXPECT_EQ(RasGetConnectionStatistics(kGoneHandle, stats), RasResult::InvalidHandle);
    // This process is no pppd, whatever its id.
    EXPECT_EQ(RasGetConnectStatus(static_cast<HRasConn>(::getpid()), st), RasResult::InvalidHandle);
}

TEST(RasLayer, NotificationsRegisterAndCancel) {
    Event any, one;
    EXPECT_EQ(RasConnectionNotification(0, &any, kRasNotifyConnection), RasResult::Success);
    EXPECT_EQ(RasConnectionNotification(kGoneHandle, &one, kRasNotifyDisconnection),
              RasResult::Success);
    EXPECT_EQ(RasConnectionNotification(0, nullptr, kRasNotifyConnection),
              RasResult::InvalidParameter);
    EXPECT_EQ(RasConnectionNotification(0, &any, 0), RasResult::InvalidParameter);
    // The end of a connection that is not there is told at once.
    EXPECT_TRUE(one.Wait(30000));
    RasCancelNotifications(&any);
    RasCancelNotifications(&one);
}

}  // namespace
