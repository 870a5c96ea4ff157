// Dialing end to end, inside the test machine (root, a kernel with PPP): the dial-up manager
// and zr5ka-cli dial the virtual card, whose data calls a server pppd answers; the connection
// monitor adopts, counts and ends connections, also those another program started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "Recorder.h"
#include "EchoClient.h"
#include "PppdByHand.h"
#include "PtyModem.h"
#include "TempDir.h"
#include "common/DataPaths.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/CDialupManager.h"
#include "dialup/ModemChoice.h"
#include "dialup/OperatorSettings.h"
#include "platform/ppp/PppdErrors.h"

using namespace platform;

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
const std::string kBin = ZR5KA_BINARY_DIR;
const std::string kApn = ZR5KA_OPERATOR_DEFAULT_APN;
const std::string kUser = ZR5KA_OPERATOR_DEFAULT_USER;
const std::string kPassword = ZR5KA_OPERATOR_DEFAULT_PASSWORD;

using ChangeRecorder = Recorder<ConnectionChange>;

std::vector<unsigned> DialStates(DialRecorder& r) {
    std::vector<unsigned> out;
    for (const DialEvent& p : r.Items()) out.push_back(static_cast<unsigned>(p.step));
    return out;
}
bool DialEnded(const std::vector<DialEvent>& ps) {
    for (const DialEvent& p : ps)
        if (p.step == DialStep::Connected || p.Failed()) return true;
    return false;
}
RasResult DialError(DialRecorder& r) {
    for (const DialEvent& p : r.Items())
        if (p.Failed()) return p.failure;
    return RasResult::Success;
}
// The monitor's changes as the command line prints them (0 up, 1 down, 2 hang-up done).
std::vector<unsigned> Events(ChangeRecorder& r) {
    std::vector<unsigned> out;
    for (const ConnectionChange& c : r.Items()) out.push_back(static_cast<unsigned>(c.event));
    return out;
}
auto HasEvents(std::size_t n) {
    return [n](const std::vector<ConnectionChange>& cs) { return cs.size() >= n; };
}

class Dial : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(cardsim::PppPeer::Available(why)) << why << " (run this inside run-in-vm)";
        ::setenv("ZR5KA_COMMON_APPDATA", data_.path().c_str(), 1);
        ::setenv("ZR5KA_DEVICE_DIR", devices_.path().c_str(), 1);
    }
    void TearDown() override {
        manager_.Monitor().Stop();
        card_.reset();
        ::unsetenv("ZR5KA_COMMON_APPDATA");
        ::unsetenv("ZR5KA_DEVICE_DIR");
    }

    // The card with context 1 defined (it announces itself in the device folder); the default
    // entry.
    void StartCard(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {kBin + "/zr5ka-cardsim",
                                         "--link",
                                         data_.path() + "/card",
                                         "--context",
                                         "1=" + kApn,
                                         "--ppp-user",
                                         kUser,
                                         "--ppp-password",
                                         kPassword,
                                         "--ppp-log",
                                         data_.path() + "/peer.log"};
        args.insert(args.end(), extra.begin(), extra.end());
        card_ = std::make_unique<ChildProcess>(args, std::vector<std::string>{});
        ASSERT_TRUE(card_->Started());
        for (auto line = card_->ReadLine(); line; line = card_->ReadLine())
            if (line->rfind("port=", 0) == 0) {
                port_ = line->substr(5);
                break;
            }
        ASSERT_FALSE(port_.empty());  // and the card has announced itself in the device folder
        const DataPaths paths = CurrentDataPaths();
        PrepareDataFolder(paths);
        const std::string modem(kCardModemName);
        manager_.Initialize(paths.dat.c_str(), paths.pbk.c_str(), modem.c_str(), 0);
        ASSERT_EQ(
            manager_.Store().CreateEntry(0, kApn, kUser, kPassword, ZR5KA_OPERATOR_DEFAULT_PHONE),
            DialupCode::Success);
    }
    RasResult Dialled(DialRecorder& rec, const std::string& entry) {
        const RasResult rc = manager_.Dialing().Dial(entry, rec.Sink());
        if (rc != RasResult::Success) return rc;
        if (!rec.WaitFor(DialEnded)) return static_cast<RasResult>(-1);  // no end in time
        return DialError(rec);
    }

    TempDir data_, devices_;
    std::unique_ptr<ChildProcess> card_;
    std::string port_;
    ConnectionSnapshot Now() { return manager_.Monitor().Snapshot(); }

    CDialupManager manager_;
    ChangeRecorder events_;
};

TEST_F(Dial, ConnectCountHangUp) {
    StartCard();
    manager_.Monitor().Start(events_.Sink());
    ASSERT_TRUE(manager_.Monitor().Running());
    DialRecorder dial;
    ASSERT_EQ(Dialled(dial, kApn), RasResult::Success) << manager_.Dialing().FailureDetail();
    EXPECT_EQ(DialStates(dial), (std::vector<unsigned>{0, 2, 3, 5, 14, 0x2000}));
    ASSERT_TRUE(events_.WaitFor(HasEvents(1)));
    EXPECT_EQ(Events(events_), std::vector<unsigned>{0});
    EXPECT_EQ(events_.Items()[0].snapshot.entry, kApn);
    EXPECT_EQ(Now().entry, kApn);
    EXPECT_EQ(Now().state, ConnectionState::Up);
    EXPECT_TRUE(manager_.Dialing().IsConnected());
    EXPECT_EQ(Now().link, static_cast<std::int64_t>(manager_.Dialing().Handle()));

    ASSERT_TRUE(manager_.Monitor().UpdateStatistics());
    ASSERT_TRUE(EchoThroughLink("10.64.0.1", kMegabyte));
    ASSERT_TRUE(manager_.Monitor().UpdateStatistics());
    EXPECT_GE(Now().sent, static_cast<std::int64_t>(kMegabyte));
    EXPECT_GE(Now().received, static_cast<std::int64_t>(kMegabyte));
    EXPECT_GT(Now().milliseconds, 0u);
    manager_.Monitor().RequestHangUp();
    ASSERT_TRUE(events_.WaitFor(HasEvents(3)));
    EXPECT_EQ(Events(events_), (std::vector<unsigned>{0, 2, 1}));
    EXPECT_EQ(manager_.Dialing().Handle(), 0u);
    EXPECT_EQ(Now().state, ConnectionState::Ended);
    EXPECT_TRUE(Now().end.has_value());
    EXPECT_TRUE(events_.Items()[2].snapshot.end.has_value());
    manager_.Dialing().HangUp(true);
    EXPECT_EQ(manager_.Dialing().Handle(), 0u);  // a second hang-up finds nothing to do
    EXPECT_FALSE(manager_.Monitor().UpdateStatistics());
    // The card is back in command mode: it dials again.
    DialRecorder again;
    EXPECT_EQ(Dialled(again, kApn), RasResult::Success) << manager_.Dialing().FailureDetail();
    manager_.Dialing().HangUp(true);
}

TEST_F(Dial, CardPulledWhileConnected) {
    StartCard();
    manager_.Monitor().Start(events_.Sink());
    ASSERT_TRUE(manager_.Monitor().Running());
    DialRecorder dial;
    ASSERT_EQ(Dialled(dial, kApn), RasResult::Success) << manager_.Dialing().FailureDetail();
    ASSERT_TRUE(events_.WaitFor(HasEvents(1)));
    const HRasConn conn = manager_.Dialing().Handle();
    const std::string reply =
        RunToEnd({kBin + "/zr5ka-cardsim", "--control", data_.path() + "/card", "remove"}, {});
    EXPECT_NE(reply.find("OK"), std::string::npos) << reply;
    ASSERT_TRUE(events_.WaitFor(HasEvents(2)));
    EXPECT_EQ(Events(events_), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(manager_.Dialing().Handle(), 0u);
    RasConnStatus st;
    EXPECT_EQ(RasGetConnectStatus(conn, st), RasResult::InvalidHandle);  // released, reaped
    EXPECT_EQ(::waitpid(static_cast<pid_t>(conn), nullptr, WNOHANG), -1);
}

// A line that came up and dropped before the monitor looked is still reported, up and down, so
// that the window ends it and it is recorded.
TEST_F(Dial, ALineThatDroppedBeforeTheMonitorLookedIsReported) {
    StartCard();
    DialRecorder dial;
    ASSERT_EQ(Dialled(dial, kApn), RasResult::Success) << manager_.Dialing().FailureDetail();
    const HRasConn conn = manager_.Dialing().Handle();
    ::kill(static_cast<pid_t>(conn), SIGKILL);
    RasConnStatus st;
    for (int i = 0; i < 400 && RasGetConnectStatus(conn, st) == RasResult::Success &&
                    st.state != DialStep::Disconnected;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(st.state, DialStep::Disconnected);
    EXPECT_TRUE(st.connectedOnce);
    manager_.Monitor().Start(events_.Sink());
    ASSERT_TRUE(manager_.Monitor().Running());
    ASSERT_TRUE(events_.WaitFor(HasEvents(2)));
    EXPECT_EQ(Events(events_), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(manager_.Dialing().Handle(), 0u);
    EXPECT_EQ(Now().entry, kApn);
    EXPECT_TRUE(Now().end.has_value());
}

TEST_F(Dial, WrongPasswordIsAnAuthenticationError) {
    StartCard();
    ASSERT_EQ(manager_.Store().SetEntryCredentials(kApn, kUser, "wrong"), DialupCode::Success);
    DialRecorder dial;
    EXPECT_EQ(Dialled(dial, kApn), RasResult::AuthenticationFailure)
        << manager_.Dialing().FailureDetail();
    manager_.Dialing().HangUp(true);
}

TEST_F(Dial, UndefinedContextHasNoCarrier) {
    StartCard();
    ASSERT_EQ(manager_.Store().CreateEntry(1, "other.example.jp", kUser, kPassword, "*99***2#"),
              DialupCode::Success);
    DialRecorder dial;
    EXPECT_EQ(Dialled(dial, "other.example.jp"), RasResult::NoCarrier)
        << manager_.Dialing().FailureDetail();
    manager_.Dialing().HangUp(true);
}

TEST_F(Dial, UsimWaitingForItsPinHasNoCarrier) {
    StartCard({"--lock", "on"});
    DialRecorder dial;
    EXPECT_EQ(Dialled(dial, kApn), RasResult::NoCarrier) << manager_.Dialing().FailureDetail();
    manager_.Dialing().HangUp(true);
}

TEST_F(Dial, PppdByHandOverTheCardIsAdopted) {
    StartCard();
    manager_.Monitor().Start(events_.Sink());
    ASSERT_TRUE(manager_.Monitor().Running());
    const pid_t pid = StartPppdByHand(port_, kUser, kPassword);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(events_.WaitFor(HasEvents(1)));
    EXPECT_EQ(Events(events_), std::vector<unsigned>{0});
    EXPECT_EQ(manager_.Dialing().Handle(), static_cast<HRasConn>(pid));
    RasConnStatus adopted;
    ASSERT_EQ(RasGetConnectStatus(static_cast<HRasConn>(pid), adopted), RasResult::Success);
    EXPECT_EQ(adopted.deviceName, std::string(kCardModemName));
    ASSERT_TRUE(EchoThroughLink("10.64.0.1", 256 * 1024));
    EXPECT_TRUE(manager_.Monitor().UpdateStatistics());
    EXPECT_GE(Now().received, 256 * 1024);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(events_.WaitFor(HasEvents(2)));
    EXPECT_EQ(Events(events_), (std::vector<unsigned>{0, 1}));
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Dial, PppdByHandOnAnotherModemOnlyWithAnyDevice) {
    cardsim::PppPeer::Options o;
    o.localAddress = "10.65.0.1";
    o.remoteAddress = "10.65.0.2";
    o.user = kUser;
    o.password = kPassword;
    PtyModem other(PtyModem::Answer::Connect, o);
    // A monitor of its own, whose held connection the test may point at a gone handle.
    HeldConnection held;
    ConnectionMonitor monitor(held);
    monitor.Start(events_.Sink());
    ASSERT_TRUE(monitor.Running());
    Event up;
    ASSERT_EQ(RasConnectionNotification(0, &up, kRasNotifyConnection), RasResult::Success);
    const pid_t pid = StartPppdByHand(other.Path(), kUser, kPassword);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(up.Wait(90000));
    RasCancelNotifications(&up);
    // The monitor has had the same notification; an asked hang-up is answered after it.
    held.SetHandle(0x7FFFFFF0);
    monitor.RequestHangUp();
    ASSERT_TRUE(events_.WaitFor(HasEvents(1)));
    EXPECT_EQ(Events(events_), std::vector<unsigned>{2});  // no adoption
    monitor.Stop();

    monitor.SetAnyDevice(true);
    ChangeRecorder any;
    monitor.Start(any.Sink());
    ASSERT_TRUE(monitor.Running());
    ASSERT_TRUE(any.WaitFor(HasEvents(1)));  // adopted at once: it was up before
    EXPECT_EQ(Events(any), std::vector<unsigned>{0});
    EXPECT_EQ(held.Handle(), static_cast<HRasConn>(pid));
    monitor.Stop();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Dial, CommandLine) {
    StartCard();
    const std::vector<std::string> env = {"ZR5KA_COMMON_APPDATA=" + data_.path(),
                                          "ZR5KA_DEVICE_DIR=" + devices_.path()};
    ChildProcess monitor({kBin + "/zr5ka-cli", "monitor"}, env);
    ASSERT_EQ(monitor.ReadLine(), "monitor=started");
    ChildProcess dial({kBin + "/zr5ka-cli", "dial", kApn}, env);
    std::vector<std::string> lines;
    for (auto line = dial.ReadLine(90000); line; line = dial.ReadLine(90000)) {
        lines.push_back(*line);
        if (line->rfind("result=", 0) == 0) break;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"state=0x0000", "state=0x0002", "state=0x0003",
                                               "state=0x0005", "state=0x000E", "state=0x2000",
                                               "result=0"}));
    EXPECT_EQ(monitor.ReadLine(60000), "event=0 entry=" + kApn);
    const std::string conns = RunToEnd({kBin + "/zr5ka-cli", "connections"}, env);
    EXPECT_NE(conns.find("entry=" + kApn + " device=VOLANTE ZR5KA Modem port=" + port_),
              std::string::npos)
        << conns;
    const std::string hangup = RunToEnd({kBin + "/zr5ka-cli", "hangup"}, env);
    EXPECT_NE(hangup.find("hangup=" + kApn + " result=0"), std::string::npos) << hangup;
    EXPECT_EQ(dial.ReadLine(60000).value_or(""),
              "disconnected=" + std::to_string(RasNumber(RasResult::UserDisconnection)));
    EXPECT_EQ(dial.ReadLine(60000).value_or(""), "recorded=0");  // as the utility records it
    EXPECT_EQ(dial.Wait(), 0);
    const std::string history = RunToEnd({kBin + "/zr5ka-cli", "history"}, env);
    EXPECT_EQ(history.rfind(kApn + "\t", 0), 0u) << history;
    // The monitor saw the end; its statistics lines may come before.
    std::string line;
    for (auto l = monitor.ReadLine(60000); l; l = monitor.ReadLine(60000))
        if (l->rfind("event=", 0) == 0) {
            line = *l;
            break;
        }
    EXPECT_EQ(line, "event=1 entry=" + kApn);
    monitor.Signal(SIGINT);
    EXPECT_EQ(monitor.Wait(), 0);
}

}  // namespace
