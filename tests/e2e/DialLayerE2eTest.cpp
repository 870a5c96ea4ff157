// The remote access layer end to end, inside the test machine (root, a kernel with PPP): real
// pppd dialling a modem on a pseudo-terminal whose call a server pppd answers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "Recorder.h"
#include "EchoClient.h"
#include "PtyModem.h"
#include "platform/ppp/PppLinks.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"

using namespace platform;

namespace {

// Drives the Ras functions directly, without the dial-up manager, against PtyModem objects that
// connect, refuse or stay silent. A test gets its handle from RasDial, waits on a DialRecorder for
// the connected state or an error, then looks at status, list, statistics and notifications. The
// handle is the pid of pppd and stays valid after a failure or a lost line until it is hung up, so
// these tests finish with HangUpAndWait. The last test checks that a pppd started without RasDial
// is visible through the same calls.
constexpr std::size_t kMegabyte = 1024 * 1024;

class DialLayer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(cardsim::PppPeer::Available(why)) << why << " (run this inside run-in-vm)";
    }

    // The dial of entry "test.apn" over the modem; a user name or a password gives the pipe.
    struct Dial {
        PppDialRequest request;
        std::string password;
    };
    static Dial Params(const PtyModem& modem, const char* user = "", const char* password = "") {
        Dial d;
        d.request.port = modem.Path();
        d.request.deviceName = "Test Modem";
        d.request.defaultRoute = false;
        d.request.usePeerDns = false;
        d.request.entryName = "test.apn";
        d.request.phoneNumber = "*99***1#";
        d.request.userName = user;
        d.request.hasPassword = *user || *password;
        d.request.peersName = RasPeersName();
        d.password = password;
        return d;
    }
    static HRasConn Start(const Dial& dial, DialWatch watch) {
        const StartedDial started = StartPppd(dial.request, dial.password, std::move(watch));
        EXPECT_EQ(started.result, RasResult::Success);
        return started.handle;
    }
    // Hangs up and waits until the handle is gone (bounded).
    static void HangUpAndWait(HRasConn h) {
        ASSERT_EQ(RasHangUp(h), RasResult::Success);
        RasConnStatus st;
        for (int i = 0; i < 3000 && RasGetConnectStatus(h, st) == RasResult::Success; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(RasGetConnectStatus(h, st), RasResult::InvalidHandle);
        // Reaped: no zombie of ours is left.
        EXPECT_EQ(::waitpid(static_cast<pid_t>(h), nullptr, WNOHANG), -1);
    }
    // Dials the modem and waits until the dial is connected or has failed.
    static void DialToEnd(const Dial& dial, DialRecorder& rec, HRasConn& h) {
        h = Start(dial, rec.Watch());
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(rec.WaitFor(Ended)) << RasDialFailureDetail(h);
    }
    // The status once the connection has ended (bounded wait).
    static RasConnStatus WaitUntilDisconnected(HRasConn h) {
        RasConnStatus st{};
        for (int i = 0; i < 6000; ++i) {
            if (RasGetConnectStatus(h, st) != RasResult::Success ||
                st.state == DialStep::Disconnected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return st;
    }
    static std::vector<unsigned> States(DialRecorder& r) {
        std::vector<unsigned> out;
        for (const DialEvent& p : r.Items()) out.push_back(static_cast<unsigned>(p.step));
        return out;
    }
    static bool Ended(const std::vector<DialEvent>& ps) {
        for (const DialEvent& p : ps)
            if (p.step == DialStep::Connected || p.Failed()) return true;
        return false;
    }
    static RasResult ErrorOf(DialRecorder& r) {
        for (const DialEvent& p : r.Items())
            if (p.Failed()) return p.failure;
        return RasResult::Success;
    }
};

TEST_F(DialLayer, DialStatesDataStatisticsHangUp) {
    PtyModem modem(PtyModem::Answer::Connect);
    DialRecorder rec;
    Event appeared;
    ASSERT_EQ(RasConnectionNotification(0, &appeared, kRasNotifyConnection), RasResult::Success);
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem), rec, h));
    const std::vector<unsigned> want = {0, 2, 3, 5, 14, 0x2000};
    EXPECT_EQ(States(rec), want) << RasDialFailureDetail(h);
    EXPECT_EQ(ErrorOf(rec), RasResult::Success);
    EXPECT_TRUE(appeared.Wait(30000));

    RasConnStatus st;
    ASSERT_EQ(RasGetConnectStatus(h, st), RasResult::Success);
    EXPECT_EQ(st.state, DialStep::Connected);
    EXPECT_EQ(st.deviceName, "Test Modem");
    const std::vector<RasConn> conns = RasEnumConnections();
    bool listed = false;
    for (const auto& c : conns)
        if (c.handle == h) {
            listed = true;
            EXPECT_EQ(c.entryName, "test.apn");
            EXPECT_EQ(c.port, modem.Path());
            EXPECT_EQ(c.interface.rfind("ppp", 0), 0u) << c.interface;
        }
    EXPECT_TRUE(listed);

    RasStats before, after;
    ASSERT_EQ(RasGetConnectionStatistics(h, before), RasResult::Success);
    ASSERT_TRUE(EchoThroughLink("10.64.0.1", kMegabyte));
    ASSERT_EQ(RasGetConnectionStatistics(h, after), RasResult::Success);
    EXPECT_GE(after.bytesSent - before.bytesSent, kMegabyte);
    EXPECT_GE(after.bytesReceived - before.bytesReceived, kMegabyte);
    EXPECT_GT(after.connectMilliseconds, before.connectMilliseconds);

    Event gone;
    ASSERT_EQ(RasConnectionNotification(h, &gone, kRasNotifyDisconnection), RasResult::Success);
    HangUpAndWait(h);
    EXPECT_TRUE(gone.Wait(30000));
    EXPECT_EQ(RasHangUp(h), RasResult::InvalidHandle);  // a second hang-up finds nothing
    RasCancelNotifications(&appeared);
    RasCancelNotifications(&gone);
    EXPECT_EQ(States(rec).size(), want.size());  // nothing after the hang-up
}

TEST_F(DialLayer, WrongPasswordIsAuthenticationFailure) {
    cardsim::PppPeer::Options o;
    o.user = "em";
    o.password = "right";
    PtyModem modem(PtyModem::Answer::Connect, o);
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem, "em", "wrong"), rec, h));
    EXPECT_EQ(ErrorOf(rec), RasResult::AuthenticationFailure) << RasDialFailureDetail(h);
    HangUpAndWait(h);
}

TEST_F(DialLayer, RightPasswordConnects) {
    cardsim::PppPeer::Options o;
    o.user = "em";
    o.password = "s3cret \"quoted\"";
    PtyModem modem(PtyModem::Answer::Connect, o);
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem, "em", "s3cret \"quoted\""), rec, h));
    EXPECT_EQ(ErrorOf(rec), RasResult::Success) << RasDialFailureDetail(h);
    EXPECT_EQ(States(rec).back(), static_cast<unsigned>(DialStep::Connected));
    // The password is on no command line of the machine.
    for (const auto& link : EnumeratePppLinks()) {
        std::ifstream in("/proc/" + std::to_string(link.pid) + "/cmdline");
        std::string cmd((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(cmd.find("s3cret"), std::string::npos);
        std::ifstream env("/proc/" + std::to_string(link.pid) + "/environ");
        std::string e((std::istreambuf_iterator<char>(env)), {});
        EXPECT_EQ(e.find("s3cret"), std::string::npos);
    }
    HangUpAndWait(h);
}

TEST_F(DialLayer, NoCarrierFails) {
    PtyModem modem(PtyModem::Answer::NoCarrier);
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem), rec, h));
    EXPECT_EQ(ErrorOf(rec), RasResult::NoCarrier) << RasDialFailureDetail(h);
    EXPECT_NE(RasDialFailureDetail(h).find("NO CARRIER"), std::string::npos);
    RasConnStatus st;
    ASSERT_EQ(RasGetConnectStatus(h, st),
              RasResult::Success);  // held until hung up, with its error
    EXPECT_EQ(st.error, RasResult::NoCarrier);
    HangUpAndWait(h);
}

TEST_F(DialLayer, HangUpDuringDialAndTwice) {
    PtyModem modem(PtyModem::Answer::Silent);
    DialRecorder rec;
    HRasConn h = 0;
    h = Start(Params(modem), rec.Watch());
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(rec.WaitFor([](const auto& ms) { return ms.size() >= 2; }));  // chat is dialling
    ASSERT_EQ(RasHangUp(h), RasResult::Success);
    EXPECT_EQ(RasHangUp(h), RasResult::Success);  // the second finds the hang-up under way
    HangUpAndWait(h);
    const auto states = States(rec);
    EXPECT_EQ(states, (std::vector<unsigned>{0, 2}));
}

TEST_F(DialLayer, PppdKilledEndsTheConnection) {
    PtyModem modem(PtyModem::Answer::Connect);
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem), rec, h));
    ASSERT_EQ(States(rec).back(), static_cast<unsigned>(DialStep::Connected))
        << RasDialFailureDetail(h);
    Event gone;
    ASSERT_EQ(RasConnectionNotification(h, &gone, kRasNotifyDisconnection), RasResult::Success);
    ::kill(static_cast<pid_t>(h), SIGKILL);
    EXPECT_TRUE(gone.Wait(30000));
    const RasConnStatus st = WaitUntilDisconnected(h);
    EXPECT_EQ(st.state, DialStep::Disconnected);
    EXPECT_EQ(st.error, RasResult::Disconnection);
    RasCancelNotifications(&gone);
    HangUpAndWait(h);
}

TEST_F(DialLayer, PeerHangsUp) {
    PtyModem modem(PtyModem::Answer::Connect);
    DialRecorder rec;
    HRasConn h = 0;
    ASSERT_NO_FATAL_FAILURE(DialToEnd(Params(modem), rec, h));
    ASSERT_EQ(States(rec).back(), static_cast<unsigned>(DialStep::Connected))
        << RasDialFailureDetail(h);
    modem.DropCall();
    const RasConnStatus st = WaitUntilDisconnected(h);
    EXPECT_EQ(st.state, DialStep::Disconnected);
    EXPECT_NE(st.error, RasResult::Success);
    HangUpAndWait(h);
}

TEST_F(DialLayer, LinkStartedByHandIsListedAndAnnounced) {
    cardsim::PppPeer::Options o;
    o.localAddress = "10.65.0.1";
    o.remoteAddress = "10.65.0.2";
    PtyModem modem(PtyModem::Answer::Connect, o);
    Event appeared;
    ASSERT_EQ(RasConnectionNotification(0, &appeared, kRasNotifyConnection), RasResult::Success);
    // Another program's pppd: no hooks of ours, its own chat.
    const std::string chat = "/usr/sbin/chat -t 20 '' AT OK 'ATD*99***1#' CONNECT '\\c'";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl("/usr/sbin/pppd", "pppd", modem.Path().c_str(), "115200", "nodetach", "noauth",
                "noipdefault", "connect", chat.c_str(), "ipparam", "by-hand", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(appeared.Wait(60000));
    RasConnStatus st;
    ASSERT_EQ(RasGetConnectStatus(static_cast<HRasConn>(pid), st), RasResult::Success);
    EXPECT_EQ(st.state, DialStep::Connected);
    EXPECT_EQ(st.deviceName, modem.Path());
    const std::vector<RasConn> conns = RasEnumConnections();
    bool listed = false;
    for (const auto& c : conns)
        if (c.handle == static_cast<HRasConn>(pid)) {
            listed = true;
            EXPECT_FALSE(c.ownDial);
            EXPECT_EQ(c.port, modem.Path());
            EXPECT_EQ(c.entryName, c.interface);  // no entry: named after its interface
        }
    EXPECT_TRUE(listed);
    RasStats stats;
    ASSERT_TRUE(EchoThroughLink("10.65.0.1", 64 * 1024));
    ASSERT_EQ(RasGetConnectionStatistics(static_cast<HRasConn>(pid), stats), RasResult::Success);
    EXPECT_GE(stats.bytesReceived, 64u * 1024);
    EXPECT_EQ(RasHangUp(static_cast<HRasConn>(pid)), RasResult::Success);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    RasCancelNotifications(&appeared);
}

}  // namespace
