// The utility's connection against the end of the program, inside the test machine (root, a
// kernel with PPP) on an X server with a window manager and a tray host: the zr5ka-utility
// program dials through the virtual card's PPP peer with real pppd while data moves, and is
// killed with SIGKILL at a random moment, alone, with pppd, or twice in a row; or the session
// ends (logind's PrepareForShutdown, SIGTERM). Whatever happened, the history holds the
// connection exactly once, with the figures of its last refresh when nothing saw its end.
//
// ZR5KA_KILL_ROUNDS repeats each kill case (1); ZR5KA_KILL_SEED repeats a run's moments.
#include <QCoreApplication>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <random>
#include <sys/socket.h>

#include "HistoryRows.h"
#include "PppPeer.h"
#include "UtilityProgram.h"
#include "cardlink/CardSimProcess.h"
#include "common/DataPaths.h"
#include "dialup/OperatorSettings.h"
#include "windows/main/LogindMock.h"
#include "platform/files/Ini.h"
#include "platform/base/OleDate.h"

namespace {

const std::string kBin = ZR5KA_BINARY_DIR;
constexpr const char* kApn = "mobile.quillon.ne.jp";
constexpr int kDialMs = 120000;  // software emulation: a dial takes some seconds
constexpr double kDay = 86400.0;
// The longest a journal row may be older than the kill: one refresh interval, plus the second
// of the window's timer that carries the refresh and a slow machine's lateness.
constexpr double kRefreshSlackSeconds = 3.0;

double NowDays() { return platform::COleDateTime::GetCurrentTime().m_dt; }
double Days(const std::string& text) {
    platform::COleDateTime t;
    return t.ParseDateTime(text) ? t.m_dt : 0.0;
}

// What the kills did to the history, over the whole run.
struct KillFigures {
    int kills = 0, lost = 0, doubled = 0;
    double worstRefreshAge = 0;  // seconds between the kill and the last refresh before it
};
KillFigures g_figures;

std::mt19937& Random() {
    static std::mt19937 gen = [] {
        const char* s = std::getenv("ZR5KA_KILL_SEED");
        const unsigned seed = s && *s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10))
                                      : std::random_device{}();
        std::fprintf(stderr, "utility_kill_e2e: ZR5KA_KILL_SEED=%u\n", seed);
        return std::mt19937(seed);
    }();
    return gen;
}
int Rounds() {
    const char* r = std::getenv("ZR5KA_KILL_ROUNDS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 1;
}

// Data through the link to the peer's echo service, on a thread of its own, until stopped; a
// link that goes away only makes it try again.
class Traffic {
public:
    Traffic() : thread_([this](std::stop_token stop) { Run(stop); }) {}
    long long Echoed() const { return echoed_.load(); }

private:
    void Run(std::stop_token stop) {
        std::vector<char> chunk(16384, 'k'), back(16384);
        while (!stop.stop_requested()) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            timeval tv{2, 0};
            ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(cardsim::PppPeer::kServicePort);
            ::inet_pton(AF_INET, "10.64.0.1", &addr.sin_addr);
            if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                while (!stop.stop_requested()) {
                    if (::send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
                    std::size_t got = 0;
                    while (got < chunk.size()) {
                        const ssize_t n = ::recv(s, back.data(), back.size(), 0);
                        if (n <= 0) break;
                        got += static_cast<std::size_t>(n);
                    }
                    if (got < chunk.size()) break;
                    echoed_ += static_cast<long long>(got);
                }
            }
            ::close(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    std::atomic<long long> echoed_{0};
    std::jthread thread_;
};

template <class P>
bool WaitUntil(P pred, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// One round: a data folder and a card of its own, the utility on them.
class Rig {
public:
    Rig() {
        for (const char* d : {"/data", "/lock", "/rt", "/dev"})
            ::mkdir((root_.path() + d).c_str(), 0700);
        ::chmod((root_.path() + "/lock").c_str(), 0777);
        ::setenv("ZR5KA_COMMON_APPDATA", (root_.path() + "/data").c_str(), 1);
        ::setenv("ZR5KA_LOCK_DIR", (root_.path() + "/lock").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_.path() + "/rt").c_str(), 1);
        ::setenv("ZR5KA_DEVICE_DIR", (root_.path() + "/dev").c_str(), 1);
        paths_ = CurrentDataPaths();
        card_ = std::make_unique<CardSimProcess>(std::vector<std::string>{
            "--device-dir", root_.path() + "/dev", "--context", std::string("1=") + kApn,
            "--ppp-user", ZR5KA_OPERATOR_DEFAULT_USER, "--ppp-password",
            ZR5KA_OPERATOR_DEFAULT_PASSWORD, "--ppp-log", root_.path() + "/peer.log"});
        (void)PrepareDataFolder(paths_);
        EXPECT_TRUE(platform::WritePrivateProfileString("UTL_CONFIG", "PortName", card_->link(),
                                                        paths_.ini));
    }
    ~Rig() {
        utility_.Kill();
        // A pppd left up (its line is this round's card) ends with the round.
        for (const auto& r : ReadHistoryFile(paths_.mdb).running)
            if (r.link > 0) ::kill(static_cast<pid_t>(r.link), SIGTERM);
        if (link_ > 0) ::kill(link_, SIGTERM);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    CardSimProcess& Card() { return *card_; }
    UtilityProgram& Utility() { return utility_; }
    pid_t Link() const { return link_; }

    // Started, its window up (a port still carrying the old link's bytes says so in a box,
    // which is answered).
    ::testing::AssertionResult StartUtility() {
        if (!utility_.Start()) return ::testing::AssertionFailure() << "zr5ka-utility did not start";
        const std::vector<std::string> titles = {UtilityProgram::Title(IDS_PRODUCT_NAME),
                                                 UtilityProgram::Title(IDS_COMM_ERROR_CAPTION)};
        for (int boxes = 0; boxes < 3; ++boxes) {
            const auto found = UtilityProgram::FindAnyWindow(titles, 60000);
            if (!found) break;
            if (found->first == 0) return ::testing::AssertionSuccess();
            UtilityProgram::Keys(found->second, "Return");
        }
        return ::testing::AssertionFailure() << "the main window did not come up";
    }

    // The journal row of the running connection, once it is written.
    std::optional<RunningConnection> JournalRow(int timeoutMs) {
        std::optional<RunningConnection> row;
        WaitUntil([&] {
            const HistoryFileNow f = ReadHistoryFile(paths_.mdb);
            if (f.result == HistoryResult::Ok && f.running.size() == 1) row = f.running[0];
            return row.has_value();
        }, timeoutMs);
        return row;
    }
    bool JournalEmpty() { return ReadHistoryFile(paths_.mdb).running.empty(); }
    // Adopted again by a new start: the same row, refreshed since the kill.
    ::testing::AssertionResult TakenUpAgain(const RunningConnection& atKill) {
        if (WaitUntil([&] {
                const auto r = JournalRow(0);
                return r && r->link == atKill.link && r->refresh > atKill.refresh;
            }, 60000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the journal row was not taken up again";
    }

    // Dials from the window; returns once the connection's journal row is there.
    ::testing::AssertionResult ConnectAndWaitForTheJournal() {
        if (auto up = StartUtility(); !up) return up;
        if (auto dialled = utility_.Connect(); !dialled) return dialled;
        const auto row = JournalRow(kDialMs);
        if (!row) return ::testing::AssertionFailure() << "no journal row of a running connection";
        link_ = static_cast<pid_t>(row->link);
        if (::kill(link_, 0) != 0)
            return ::testing::AssertionFailure() << "the journal's link is no running pppd";
        return ::testing::AssertionSuccess();
    }

    // SIGKILL at a random moment of up to 13 s (a refresh falls inside), with data moving; the
    // journal row as the kill left it, checked to be at most a refresh interval old.
    RunningConnection KillAtRandom() {
        const int ms = std::uniform_int_distribution<int>(0, 13000)(Random());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const double killedAt = NowDays();
        utility_.Kill();
        ++g_figures.kills;
        const HistoryFileNow f = ReadHistoryFile(paths_.mdb);
        EXPECT_EQ(f.result, HistoryResult::Ok);
        EXPECT_EQ(f.running.size(), 1u) << "the running connection is not in the journal";
        if (f.running.empty()) return {};
        const RunningConnection r = f.running[0];
        const double age = (killedAt - r.refresh) * kDay;
        g_figures.worstRefreshAge = std::max(g_figures.worstRefreshAge, age);
        EXPECT_GE(age, -1.0) << "refreshed after the kill";
        EXPECT_LE(age, static_cast<double>(kRunningRefreshInterval.count()) + kRefreshSlackSeconds)
            << "the last refresh is older than the refresh interval (killed after " << ms
            << " ms)";
        return r;
    }
    void KillTheLink() {
        ASSERT_GT(link_, 0);
        ::kill(link_, SIGKILL);
        EXPECT_TRUE(WaitUntil([&] { return ::kill(link_, 0) != 0; }, 10000)) << "pppd survived";
        link_ = -1;
    }
    bool LinkGone(int timeoutMs) {
        const bool gone = WaitUntil([&] { return link_ <= 0 || ::kill(link_, 0) != 0; }, timeoutMs);
        if (gone) link_ = -1;
        return gone;
    }

    std::vector<HistoryRow> Rows() { return HistoryRows(kBin + "/zr5ka-cli"); }
    // Ended by SIGTERM, as a normal quit.
    ::testing::AssertionResult Quit() {
        utility_.Signal(SIGTERM);
        const int rc = utility_.Wait(60000);
        if (rc == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "SIGTERM did not end the utility normally: " << rc;
    }
    // Quit; the rows it left, counted into the figures.
    std::vector<HistoryRow> QuitAndCount() {
        EXPECT_TRUE(Quit());
        const std::vector<HistoryRow> rows = Rows();
        if (rows.empty()) ++g_figures.lost;
        if (rows.size() > 1) ++g_figures.doubled;
        EXPECT_EQ(rows.size(), 1u) << "the connection is not recorded exactly once";
        EXPECT_TRUE(JournalEmpty()) << "a journal row outlived its record";
        return rows;
    }
    // A further start records nothing more.
    void ExpectNothingMoreAtTheNextStart() {
        EXPECT_TRUE(StartUtility());
        EXPECT_TRUE(Quit());
        EXPECT_EQ(Rows().size(), 1u) << "recorded again";
    }

private:
    TempDir root_;
    DataPaths paths_;
    std::unique_ptr<CardSimProcess> card_;
    UtilityProgram utility_{kBin + "/zr5ka-utility"};
    pid_t link_ = -1;
};

// A row settled from the journal: its figures and its end are the last refresh's.
void ExpectSettledFrom(const HistoryRow& row, const RunningConnection& last) {
    EXPECT_EQ(row.entry, kApn);
    EXPECT_EQ(row.sent, last.sent);
    EXPECT_EQ(row.received, last.received);
    EXPECT_NEAR(Days(row.end), last.refresh, 1.5 / kDay) << row.end;
    EXPECT_NEAR(Days(row.start), last.start, 1.5 / kDay) << row.start;
}

class UtilityEnds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(cardsim::PppPeer::Available(why)) << why << " (run this inside run-in-vm)";
        ASSERT_TRUE(LogindMock::Get().Ready()) << "dbus-daemon or python3-dbusmock did not start";
        LogindMock::Get().Reset();
    }
};

// Each round on a rig of its own: connected, data moving, killed at a random moment; then
// body(rig, traffic, the journal row as the kill left it).
template <class Body>
void EachRoundKilledOnce(Body body) {
    for (int round = 0; round < Rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Rig rig;
        ASSERT_TRUE(rig.ConnectAndWaitForTheJournal());
        Traffic traffic;
        body(rig, traffic, rig.KillAtRandom());
    }
}

// Killed with its pppd: the next start records the journal's connection.
TEST_F(UtilityEnds, KilledWithPppdRecordedOnceAtTheNextStart) {
    EachRoundKilledOnce([](Rig& rig, Traffic&, const RunningConnection& last) {
        rig.KillTheLink();
        ASSERT_TRUE(rig.StartUtility());
        const auto rows = rig.QuitAndCount();
        if (rows.size() == 1) ExpectSettledFrom(rows[0], last);
        rig.ExpectNothingMoreAtTheNextStart();
    });
}

// Killed alone: pppd stays up, the next start adopts it and goes on with its journal row, and
// the connection is recorded when it ends, from its first start and with at least the bytes
// of the last refresh before the kill.
TEST_F(UtilityEnds, KilledAloneTheConnectionGoesOnAndIsRecordedOnce) {
    EachRoundKilledOnce([](Rig& rig, Traffic& traffic, const RunningConnection& last) {
        ASSERT_TRUE(rig.StartUtility());
        EXPECT_TRUE(rig.TakenUpAgain(last));
        const long long before = traffic.Echoed();
        EXPECT_TRUE(WaitUntil([&] { return traffic.Echoed() > before; }, 30000));
        // The network ends the call; the utility records it.
        ASSERT_EQ(rig.Card().Control("hangup"), 0);
        EXPECT_TRUE(rig.LinkGone(30000)) << "pppd still up";
        EXPECT_TRUE(WaitUntil([&] { return !rig.Rows().empty(); }, 30000));
        const auto rows = rig.QuitAndCount();
        if (rows.size() != 1) return;
        EXPECT_NEAR(Days(rows[0].start), last.start, 1.5 / kDay) << rows[0].start;
        EXPECT_GE(rows[0].sent, last.sent);
        EXPECT_GE(rows[0].received, last.received);
        EXPECT_GT(Days(rows[0].end), last.refresh);
        rig.ExpectNothingMoreAtTheNextStart();
    });
}

// Killed, started and killed again, the second time with pppd: one row, from the journal as
// the second kill left it.
TEST_F(UtilityEnds, KilledTwiceInARowRecordedOnce) {
    EachRoundKilledOnce([](Rig& rig, Traffic&, const RunningConnection& first) {
        ASSERT_TRUE(rig.StartUtility());
        EXPECT_TRUE(rig.TakenUpAgain(first));
        const RunningConnection second = rig.KillAtRandom();
        EXPECT_EQ(second.link, first.link);
        EXPECT_GE(second.sent, first.sent);
        EXPECT_GE(second.received, first.received);
        rig.KillTheLink();
        ASSERT_TRUE(rig.StartUtility());
        const auto rows = rig.QuitAndCount();
        if (rows.size() == 1) ExpectSettledFrom(rows[0], second);
        rig.ExpectNothingMoreAtTheNextStart();
    });
}

// The end of the session with the connection up: recorded once with now as its end, pppd hung
// up, the program ended with status 0; the next start records nothing more.
class SessionEnds : public UtilityEnds, public ::testing::WithParamInterface<const char*> {};

TEST_P(SessionEnds, RecordOnceHangUpAndEnd) {
    Rig rig;
    ASSERT_TRUE(rig.ConnectAndWaitForTheJournal());
    Traffic traffic;
    EXPECT_TRUE(WaitUntil([&] { return traffic.Echoed() > 0; }, 30000));
    const double endedAt = NowDays();
    if (std::string(GetParam()) == "logind")
        LogindMock::Get().EmitShutdown(true);
    else
        rig.Utility().Signal(SIGTERM);
    EXPECT_EQ(rig.Utility().Wait(60000), 0) << "the utility did not end by itself";
    EXPECT_TRUE(rig.LinkGone(30000)) << "pppd still runs";
    const auto rows = rig.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(Days(rows[0].end), endedAt, 10.0 / kDay) << rows[0].end;
    EXPECT_GT(rows[0].received, 0);
    EXPECT_TRUE(rig.JournalEmpty());
    rig.ExpectNothingMoreAtTheNextStart();
}

INSTANTIATE_TEST_SUITE_P(By, SessionEnds, ::testing::Values("logind", "sigterm"));

class FiguresPrinter : public ::testing::Environment {
public:
    void TearDown() override {
        std::printf("utility_kill_e2e: kills tried %d, rows lost %d, rows doubled %d; the last "
                    "refresh at most %.1f s before a kill\n",
                    g_figures.kills, g_figures.lost, g_figures.doubled, g_figures.worstRefreshAge);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // logind stood in on a bus of the test's own, before anything uses the system bus; the
    // utility inherits its address.
    QCoreApplication app(argc, argv);
    LogindMock::Get();
    Random();
    ::testing::AddGlobalTestEnvironment(new FiguresPrinter);
    return RUN_ALL_TESTS();
}
