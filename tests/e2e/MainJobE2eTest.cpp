// The utility's main job end to end, inside the test machine (root, a kernel with PPP) on an X
// server with a window manager and a tray host: the utility runs in this process with its real
// windows, the virtual card carries the calls to its PPP peer, pppd dials. The message boxes and
// dialogs are answered as a user would; the test looks at what is on screen and in the history.
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSessionManager>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ChildProcess.h"
#include "EchoClient.h"
#include "HistoryRows.h"
#include "PppPeer.h"
#include "PppdByHand.h"
#include "RasResultPrint.h"
#include "XTestSupport.h"
#include "common/Format.h"
#include "dialup/OperatorSettings.h"
#include "windows/main/LogindMock.h"
#include "windows/main/MainWindowFixture.h"
#include "platform/ppp/PppdErrors.h"
#include "windows/kit/Menus.h"
#include "windows/main/DialFailureText.h"

using xtest::WaitFor;

namespace {

const std::string kBin = ZR5KA_BINARY_DIR;
const std::string kUser = ZR5KA_OPERATOR_DEFAULT_USER;
const std::string kPassword = ZR5KA_OPERATOR_DEFAULT_PASSWORD;
constexpr int kDialMs = 120000;  // software emulation: a dial takes some seconds
constexpr std::size_t kMegabyte = 1024 * 1024;

// The history file; read once the utility has ended.
std::vector<HistoryRow> History() { return HistoryRows(kBin + "/zr5ka-cli"); }

// The local time as the history writes it.
std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
}

std::string Text(QWidget* parent, int id) {
    auto* l = Control<QLabel>(parent, id);
    return l ? l->text().toStdString() : std::string("(no control ") + std::to_string(id) + ")";
}

// The kBytes figure of the main window's volume text ("2,061 kBytes").
long long KiloBytesShown(CUtilityDlg& w) {
    std::string t = Text(&w, 1044);
    std::erase(t, ',');
    return std::atoll(t.c_str());
}

std::string Bytes(long long n) {
    std::string out;
    FormatByteCount64(out, static_cast<std::uint64_t>(n), true, true);
    return out;
}

// The six value fields of the status and the result dialog.
constexpr int kStatusValues[6] = {1139, 1140, 1141, 1142, 1143, 1144};
constexpr int kResultValues[6] = {1140, 1141, 1142, 1143, 1144, 1145};
struct Figures {
    std::string time, sent, received, charge;
};
Figures FiguresOf(QDialog& d, const int (&ids)[6]) {
    return {Text(&d, ids[0]), Text(&d, ids[1]), Text(&d, ids[2]), Text(&d, ids[3])};
}

const QString kProgress[] = {ResText(IDS_DIAL_OPEN_PORT),        ResText(IDS_DIAL_CONNECT_DEVICE),
                             ResText(IDS_DIAL_DEVICE_CONNECTED), ResText(IDS_DIAL_AUTHENTICATE),
                             ResText(IDS_DIAL_AUTHENTICATED),    ResText(IDS_DIAL_CONNECTED)};
int ProgressIndex(const QString& text) {
    for (int i = 0; i < 6; ++i)
        if (kProgress[i] == text) return i;
    return -1;
}

// With ZR5KA_E2E_SHOTS=DIR the test keeps pictures of the windows it met
// (scripts/make-connection-screenshots).
void Shot(QWidget* w, const char* name) {
    const char* dir = std::getenv("ZR5KA_E2E_SHOTS");
    if (!dir || !*dir || !w) return;
    w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Moves data through the link on a thread of its own while the window keeps running.
bool MoveData(std::size_t bytes) {
    std::atomic<bool> ok{false}, done{false};
    std::thread t([&] {
        ok = EchoThroughLink("10.64.0.1", bytes);
        done = true;
    });
    WaitFor([&] { return done.load(); }, 120000);
    t.join();
    return ok.load();
}

class MainJob : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // logind stood in on a bus of the test's own, before the first use of the system bus.
        ASSERT_TRUE(LogindMock::Get().Ready()) << "dbus-daemon or python3-dbusmock did not start";
        std::string why;
        ASSERT_TRUE(cardsim::PppPeer::Available(why)) << why << " (run this inside run-in-vm)";
        ASSERT_EQ(qgetenv("ZR5KA_XSERVER_TRAY"), "1") << "needs scripts/with-xserver --tray";
        ASSERT_TRUE(WaitFor([] { return CTrayIcon::TrayAvailable(); }));
        // Plan 0 at 0.2 yen a packet, the notice at 1000 yen: 640,000 bytes.
        Set("DUP_CONFIG", "ChargeType", "0");
        Set("DUP_CONFIG", "PacketCharge2", "0.2");
        Set("DUP_CONFIG", "NoticeCharge", "1000");
        Set("DUP_CONFIG", "NoticeRatio", "100");
        started_ = Now();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        if (card_) std::fprintf(stderr, "%s", PeerLog().c_str());
    }

    // The card asking for its PIN, announced as a device, whose PPP peer wants these
    // credentials.
    void StartPppCard(const std::string& password = kPassword,
                      std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--pin", "1234",           "--lock", "on",        "--ppp-user",
            kUser,   "--ppp-password", password, "--ppp-log", root_.path() + "/peer.log"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartCard(Announced(root_.path() + "/dev", std::move(args)));
    }
    std::string PeerLog() {
        std::string out;
        if (FILE* f = std::fopen((root_.path() + "/peer.log").c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
            std::fclose(f);
        }
        return out.size() > 4000 ? out.substr(out.size() - 4000) : out;
    }
    std::string CardControl(const std::string& command) {
        return RunToEnd({kBin + "/zr5ka-cardsim", "--control", card_->link(), command}, {});
    }

    // Started with the PIN given; the window shows Ready.
    void StartUnlocked(ModalScript& script) {
        script.Dialog(Pin("1234"));
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([&] { return State() == Ready; })) << State();
    }

    bool InTray() { return !Window().isVisible() && app_->Tray().Icon().IsAdded(); }
    void Trigger(int trayCommand) {
        QAction* a = FindMenuCommand(app_->Tray().Icon().Menu(), trayCommand);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << trayCommand;
        a->trigger();
    }

    // The connecting dialog as the user sees it: its progress texts until it ends; with
    // cancelAt, Cancel is pressed once that many progress texts were seen.
    std::function<void(QDialog&)> WatchConnecting(int cancelAt = -1) {
        return [this, cancelAt](QDialog& d) {
            connectingTitle_ = d.windowTitle().toStdString();
            auto* label = Control<QLabel>(&d, 1121);
            ASSERT_NE(label, nullptr);
            QString last;
            for (int i = 0; i < kDialMs / 5 && d.isVisible(); ++i) {
                if (label->text() != last) {
                    last = label->text();
                    progress_.push_back(ProgressIndex(last));
                    if (ProgressIndex(last) == 3) Shot(&d, "connection-connecting");
                    if (static_cast<int>(progress_.size()) == cancelAt)
                        Control<QPushButton>(&d, 2)->click();
                }
                QTest::qWait(5);
            }
            if (label->text() != last) progress_.push_back(ProgressIndex(label->text()));
        };
    }
    // A dialog the window ends by itself: seen, and waited for.
    std::function<void(QDialog&)> WaitForItsEnd(std::string& title) {
        return [&title](QDialog& d) {
            title = d.windowTitle().toStdString();
            Shot(&d, "connection-disconnecting");
            WaitFor([&] { return !d.isVisible(); }, 60000);
        };
    }
    std::function<void(QDialog&)> ReadFiguresAndOk(Figures& out) {
        return [&out](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "今回の利用状況");
            out = FiguresOf(d, kResultValues);
            Shot(&d, "connection-result");
            QTest::qWait(300);  // as a user reads them
            Control<QPushButton>(&d, 1)->click();
        };
    }

    // The question before a dial of the default entry, answered Yes.
    static void AnswerConnectQuestion(ModalScript& script) {
        script.BoxText(IDS_CONNECT_CONFIRM_CAPTION,
                       ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString(kDefaultApn)), IDYES);
    }

    // Connects through the connect button and answers its question; returns once the
    // connection is up and the window is in the tray.
    void ConnectWithButton(ModalScript& script) {
        AnswerConnectQuestion(script);
        script.Dialog(WatchConnecting());
        Ctl<QPushButton>(1018)->click();
        ASSERT_TRUE(
            WaitFor([&] { return app_->Dialup().Dialing().IsConnected() && InTray(); }, kDialMs))
            << "state " << State() << "\n"
            << PeerLog();
        ASSERT_EQ(State(), OwnConnection);
    }

    void ExpectProgressInOrderEndingConnected() {
        ASSERT_FALSE(progress_.empty());
        EXPECT_EQ(progress_.back(), 5) << "the last text is 接続完了しました";
        int before = -1;
        for (int p : progress_) {
            if (p < 0) continue;  // the template's text at the start
            EXPECT_GT(p, before) << "progress texts out of order";
            before = p;
        }
    }

    // A dial that never came up: the window is back at 接続, and once the utility has ended
    // the history holds no row.
    void StopExpectingNothingRecorded() {
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
        Stop();
        EXPECT_TRUE(History().empty());
    }

    std::string started_;
    std::vector<int> progress_;
    std::string connectingTitle_;
};

TEST_F(MainJob, ConnectUseAndDisconnect) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    ConnectWithButton(script);
    ExpectProgressInOrderEndingConnected();
    EXPECT_EQ(connectingTitle_, "接続しています...");

    // Connected: the window is in the tray, the icon marks the connection and a balloon names
    // the entry.
    CTrayIcon& tray = app_->Tray().Icon();
    EXPECT_FALSE(app_->Tray().WindowShown());
    EXPECT_EQ(tray.IconField(), 140);
    EXPECT_EQ(tray.BalloonTitleField(), "接続完了");
    EXPECT_EQ(tray.BalloonTextField(), std::string("接続先: ") + kDefaultApn);
    EXPECT_TRUE(WaitFor([] { return xtest::VisibleTopLevel("QBalloonTip"); }));
    Shot(xtest::VisibleTopLevel("QBalloonTip"), "connection-balloon");
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_DISCONNECT));
    // The figures follow once the monitor has the connection.
    EXPECT_TRUE(WaitFor([&] { return Text(&Window(), 1040) == kDefaultApn; }, 10000))
        << Text(&Window(), 1040);

    // Data through the link: the volume on screen follows, the charge notice comes once.
    script.Box(IDS_CHARGE_NOTICE_CAPTION, IDS_CHARGE_NOTICE_TEXT, IDOK, MB_ICONWARNING);
    ASSERT_TRUE(MoveData(kMegabyte));
    EXPECT_TRUE(WaitFor([&] { return KiloBytesShown(Window()) >= 2048; }, 10000))
        << Text(&Window(), 1044);
    EXPECT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }, 10000));
    ASSERT_TRUE(MoveData(256 * 1024));  // past the threshold again: no second notice
    QTest::qWait(2500);
    EXPECT_EQ(script.Shown().size(), 2u);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$")
                    .match(QString::fromStdString(Text(&Window(), 1042)))
                    .hasMatch())
        << Text(&Window(), 1042);
    const std::string tip = tray.TipField();
    EXPECT_EQ(tip.rfind(ResText(IDS_PRODUCT_NAME).toStdString() + "\n通信中: " + kDefaultApn, 0),
              0u)
        << tip;

    // The status dialog from the tray menu, refreshed while it is open.
    Figures status1, status2;
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "ダイヤルアップ通信状態");
        status1 = FiguresOf(d, kStatusValues);
        WaitFor([&] { return Text(&d, kStatusValues[0]) != status1.time; }, 5000);
        status2 = FiguresOf(d, kStatusValues);
        Shot(&d, "connection-status");
        Control<QPushButton>(&d, 1)->click();
    });
    Trigger(ID_TRAY_STATUS);
    EXPECT_NE(status1.time, status2.time) << "refreshed once a second";
    EXPECT_EQ(status1.charge.rfind("\u00a5 ", 0), 0u) << status1.charge;
    EXPECT_NE(status1.sent, "0 Bytes");
    EXPECT_NE(status1.received, "0 Bytes");

    // Disconnect from the tray: the question, the disconnecting dialog, the result dialog.
    std::string disconnectingTitle;
    Figures result;
    script.Box(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT, IDYES,
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    script.Dialog(WaitForItsEnd(disconnectingTitle));
    script.Dialog(ReadFiguresAndOk(result));
    Trigger(ID_TRAY_CONNECT);
    EXPECT_EQ(disconnectingTitle, "通信切断中");
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }));
    EXPECT_FALSE(app_->Dialup().Dialing().IsConnected());
    EXPECT_TRUE(InTray());
    EXPECT_EQ(tray.BalloonTitleField(), "");
    EXPECT_EQ(tray.BalloonTextField(), "");
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
    EXPECT_TRUE(WaitFor([] { return !xtest::VisibleTopLevel("QBalloonTip"); }));

    // One row: the entry, its times, its bytes, as the result dialog showed them.
    QTest::qWait(2000);  // a second record would come now
    Stop();
    const std::vector<HistoryRow> rows = History();
    ASSERT_EQ(rows.size(), 1u) << "recorded once";
    const HistoryRow& r = rows[0];
    EXPECT_EQ(r.entry, kDefaultApn);
    EXPECT_LE(started_, r.start);
    EXPECT_LE(r.start, r.end);
    EXPECT_LE(r.end, Now());
    EXPECT_GE(r.seconds, 1);
    EXPECT_GE(r.sent, static_cast<long long>(kMegabyte + 256 * 1024));
    EXPECT_GE(r.received, static_cast<long long>(kMegabyte + 256 * 1024));
    EXPECT_EQ(result.sent, Bytes(r.sent));
    EXPECT_EQ(result.received, Bytes(r.received));
    EXPECT_EQ(
        result.charge, "\u00a5 " + [&] {
            std::string s;
            FormatByteCount64(s, std::strtoull(r.charge.c_str(), nullptr, 10), false, false);
            return s;
        }());
}

// The line goes without the user asking: the disconnected message, the result dialog, one row.
struct LineEnd {
    const char* name;
    int stateAfter;
};
class LineEnds : public MainJob, public ::testing::WithParamInterface<LineEnd> {};

TEST_P(LineEnds, ShowTheDisconnectedMessageAndRecordOnce) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    ConnectWithButton(script);
    Figures result;
    script.Box(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST, IDOK, MB_ICONWARNING);
    script.Dialog(ReadFiguresAndOk(result));
    const std::string how = GetParam().name;
    if (how == "network") {
        EXPECT_NE(CardControl("hangup").find("OK"), std::string::npos);
    } else if (how == "pppd") {
        ::kill(static_cast<pid_t>(app_->Dialup().Dialing().Handle()), SIGKILL);
    } else {
        EXPECT_NE(CardControl("remove").find("OK"), std::string::npos);
    }
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }, 60000));
    EXPECT_TRUE(WaitFor([&] { return State() == GetParam().stateAfter; })) << State();
    EXPECT_NE(result.time, "");
    EXPECT_FALSE(app_->Dialup().Dialing().IsConnected());
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
    QTest::qWait(2000);
    Stop();
    EXPECT_EQ(History().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Line, LineEnds,
                         ::testing::Values(LineEnd{"network", Ready}, LineEnd{"pppd", Ready},
                                           LineEnd{"card", NoCard}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed dial's box keeps the system's text with its number; its details name the cause in
// words and show pppd's last lines.
void ExpectCauseInTheDetails(const MessageBoxRequest& box, const char* cause) {
    const std::string detail = box.detail.toStdString();
    EXPECT_NE(detail.find(cause), std::string::npos) << detail;
    EXPECT_NE(detail.find("\n\npppd:\n"), std::string::npos) << detail;
}

TEST_F(MainJob, WrongPasswordShowsTheAuthenticationError) {
    StartPppCard("not-the-password");
    ModalScript script;
    StartUnlocked(script);
    AnswerConnectQuestion(script);
    script.Dialog(WatchConnecting());
    script.BoxText(IDS_DIAL_FAILED_CAPTION,
                   ResFormat(IDS_DIAL_FAILED_TEXT,
                             platform::RasNumber(platform::RasResult::AuthenticationFailure)));
    Ctl<QPushButton>(1018)->click();
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }, kDialMs)) << PeerLog();
    ExpectCauseInTheDetails(script.Shown()[1], "refused the user name or password");
    EXPECT_EQ(State(), Ready);
    StopExpectingNothingRecorded();
}

// The machine's kernel without PPP for the length of a test, as a kernel built without it: the
// modules unloaded, their loading on demand refused and /dev/ppp gone (pppd, as root, would make
// the node again, and opening it would load the modules).
class KernelWithoutPpp {
public:
    KernelWithoutPpp() {
        if (FILE* f = std::fopen("/proc/sys/kernel/modprobe", "r")) {
            char buf[256] = {};
            if (std::fgets(buf, sizeof buf, f)) modprobe_ = buf;
            std::fclose(f);
        }
        WriteModprobe("/bin/false");
        // Every module on top of ppp_generic first; a pppd of the test before may still be
        // letting go of its unit.
        for (int i = 0; i < 50 && !Holds(); ++i) {
            std::system("for m in /sys/module/ppp_generic/holders/*; do [ -e \"$m\" ] && "
                        "rmmod \"${m##*/}\"; done 2>/dev/null; rmmod ppp_generic 2>/dev/null");
            if (!Holds()) ::usleep(100000);
        }
        ::unlink("/dev/ppp");
    }
    // What keeps PPP loaded, for a failure's message.
    static std::string Why() {
        return RunToEnd({"/bin/sh", "-c",
                         "cat /sys/module/ppp_generic/refcnt; ls /sys/module/ppp_generic/holders; "
                         "grep -i ppp /proc/modules; ls -l /dev/ppp; pgrep -a pppd"},
                        {});
    }
    ~KernelWithoutPpp() {
        WriteModprobe(modprobe_.empty() ? std::string("/sbin/modprobe") : modprobe_);
        std::system("modprobe ppp_async; [ -e /dev/ppp ] || mknod /dev/ppp c 108 0");
    }
    bool Holds() const { return ::access("/sys/module/ppp_generic", F_OK) != 0; }

private:
    static void WriteModprobe(const std::string& path) {
        if (FILE* f = std::fopen("/proc/sys/kernel/modprobe", "w")) {
            std::fputs(path.c_str(), f);
            std::fclose(f);
        }
    }
    std::string modprobe_;
};

TEST_F(MainJob, NoPppInTheKernelShowsTheCause) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    KernelWithoutPpp noPpp;
    ASSERT_TRUE(noPpp.Holds()) << "the PPP modules could not be unloaded:\n"
                               << KernelWithoutPpp::Why();
    AnswerConnectQuestion(script);
    script.Dialog(WatchConnecting());
    // The code, then what mends it at the machine.
    const QString text =
        ResFormat(IDS_DIAL_FAILED_TEXT,
                  platform::RasNumber(platform::RasResult::DeviceDoesNotExist));
    script.BoxText(IDS_DIAL_FAILED_CAPTION,
                   WithSetUpHint(text, platform::RasResult::DeviceDoesNotExist, true));
    EXPECT_TRUE(WithSetUpHint(text, platform::RasResult::DeviceDoesNotExist, true)
                    .contains(QStringLiteral("sudo modprobe ppp_async")));
    Ctl<QPushButton>(1018)->click();
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }, kDialMs));
    ExpectCauseInTheDetails(script.Shown()[1], "/dev/ppp is missing");
    EXPECT_EQ(State(), Ready);
    StopExpectingNothingRecorded();
}

// Dialled from the tray menu while the window is put away, cancelled in the connecting dialog:
// hung up without a question or a result dialog, and nothing more is heard of that dial. The
// card dials again afterwards.
TEST_F(MainJob, CancelInTheConnectingDialogFromTheTray) {
    StartPppCard();
    Set("UTL_CONFIG", "IconizedStart", "1");
    ModalScript script;
    StartUnlocked(script);
    ASSERT_TRUE(WaitFor([&] { return InTray(); }));
    AnswerConnectQuestion(script);
    script.Dialog(WatchConnecting(2));
    Trigger(ID_TRAY_CONNECT);
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }, kDialMs)) << State();
    QTest::qWait(3000);  // a late report of the dial would show a box here
    EXPECT_FALSE(app_->Dialup().Dialing().IsConnected());
    EXPECT_EQ(app_->Dialup().Dialing().Handle(), 0u);
    EXPECT_TRUE(InTray());

    progress_.clear();
    AnswerConnectQuestion(script);
    script.Dialog(WatchConnecting());
    Trigger(ID_TRAY_CONNECT);
    ASSERT_TRUE(WaitFor([&] { return app_->Dialup().Dialing().IsConnected(); }, kDialMs))
        << PeerLog();
    ExpectProgressInOrderEndingConnected();
    Figures result;
    script.Box(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT, IDYES);
    script.Dialog([](QDialog& d) { WaitFor([&] { return !d.isVisible(); }, 60000); });
    script.Dialog(ReadFiguresAndOk(result));
    Trigger(ID_TRAY_CONNECT);
    EXPECT_TRUE(WaitFor([&] { return State() == Ready; }));
    QTest::qWait(1000);
    Stop();
    EXPECT_EQ(History().size(), 1u) << "only the connection that came up";
}

// The connect command again while the dial runs (the tray menu stays open to it): the dial is
// hung up, the connecting dialog ends, nothing is recorded.
TEST_F(MainJob, ConnectCommandDuringTheDialHangsUp) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    AnswerConnectQuestion(script);
    script.Dialog([&](QDialog& d) {
        auto* label = Control<QLabel>(&d, 1121);
        ASSERT_TRUE(WaitFor([&] { return ProgressIndex(label->text()) >= 0; }, kDialMs));
        Trigger(ID_TRAY_CONNECT);
        EXPECT_TRUE(WaitFor([&] { return !d.isVisible(); }, 30000)) << "the dialog ends";
    });
    // The dial starts a moment after the click (the port is freed first), then runs its dialog.
    Ctl<QPushButton>(1018)->click();
    EXPECT_TRUE(WaitFor([&] { return State() == Ready; }, kDialMs)) << State();
    QTest::qWait(3000);
    EXPECT_EQ(app_->Dialup().Dialing().Handle(), 0u);
    StopExpectingNothingRecorded();
}

// Closing while connected asks; No leaves everything running, Yes disconnects behind the
// disconnecting dialog, shows the result dialog and ends; the connection is recorded.
TEST_F(MainJob, ClosingWhileConnected) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    ConnectWithButton(script);
    script.Box(IDS_EXIT_CONFIRM_CAPTION, IDS_EXIT_CONFIRM_TEXT, IDNO,
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    Window().close();
    EXPECT_TRUE(app_->Dialup().Dialing().IsConnected());
    EXPECT_EQ(State(), OwnConnection);
    EXPECT_TRUE(app_->Tray().Icon().IsAdded());

    const auto pid = static_cast<pid_t>(app_->Dialup().Dialing().Handle());
    std::string title;
    Figures result;
    script.Box(IDS_EXIT_CONFIRM_CAPTION, IDS_EXIT_CONFIRM_TEXT, IDYES);
    script.Dialog(WaitForItsEnd(title));
    script.Dialog([&](QDialog& d) {  // read at once: the program ends right after
        result = FiguresOf(d, kResultValues);
        Control<QPushButton>(&d, 1)->click();
    });
    Window().close();
    EXPECT_EQ(title, "通信切断中");
    EXPECT_FALSE(Window().isVisible());
    EXPECT_NE(::kill(pid, 0), 0) << "pppd has ended";
    Stop();
    const std::vector<HistoryRow> rows = History();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entry, kDefaultApn);
    EXPECT_EQ(result.sent, Bytes(rows[0].sent));
}

// The end of the session with the utility's own connection up, here the session manager's
// commit-data request (logind's PrepareForShutdown(true) and SIGTERM: the program itself, in
// UtilityKillE2eTest.cpp). The connection is recorded once with now as its end and pppd is hung
// up without a dialog. While it ran, its journal row was in the history file; after the record
// it is gone, so the next start records nothing more.
TEST_F(MainJob, SessionManagerEndRecordsOnceAndHangsUp) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    ConnectWithButton(script);
    const auto pid = static_cast<pid_t>(app_->Dialup().Dialing().Handle());
    std::vector<RunningConnection> running;
    // Written once the monitor has seen the connection come up.
    ASSERT_TRUE(WaitFor(
        [&] {
            return app_->Dialup().Usage().HistoryDb.ReadRunning(running) == HistoryResult::Ok &&
                   running.size() == 1;
        },
        30000))
        << "no journal row while the connection runs";
    EXPECT_EQ(running[0].link, pid);
    // As Qt hands the X session manager's end on: its session manager asked to commit.
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr) << "the application has no session manager";
    Q_EMIT qApp->commitDataRequest(*manager);
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }, 30000)) << "not hung up: " << State();
    EXPECT_TRUE(WaitFor([&] { return ::kill(pid, 0) != 0; }, 30000)) << "pppd still runs";
    ASSERT_EQ(app_->Dialup().Usage().HistoryDb.ReadRunning(running), HistoryResult::Ok);
    EXPECT_TRUE(running.empty()) << "the journal row outlived the record";
    Stop();
    ASSERT_EQ(History().size(), 1u);
    // The next start (the card still unlocked) settles nothing.
    ASSERT_TRUE(Start());
    Stop();
    EXPECT_EQ(History().size(), 1u);
}

// A connection another program made over the card's modem: shown, left up when the utility
// closes, adopted again by the next start, offered for disconnect, recorded when it ends.
TEST_F(MainJob, ForeignConnection) {
    StartPppCard();
    ModalScript script;
    StartUnlocked(script);
    char port[PATH_MAX];
    ASSERT_NE(::realpath(card_->link().c_str(), port), nullptr);
    const pid_t pid = StartPppdByHand(port, kUser, kPassword);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return State() == ForeignConnection; }, kDialMs)) << State();
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_DISCONNECT));
    EXPECT_TRUE(WaitFor([&] { return !Text(&Window(), 1040).empty(); }, 5000));
    ASSERT_TRUE(MoveData(64 * 1024));
    EXPECT_TRUE(WaitFor([&] { return KiloBytesShown(Window()) >= 128; }, 10000));

    Window().close();  // no question: the connection is not the utility's
    Stop();
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "left up";
    EXPECT_TRUE(History().empty());

    // The port answers with the link's bytes: the card cannot be prepared, the connection is
    // adopted all the same.
    script.BoxCaption(IDS_COMM_ERROR_CAPTION);
    ASSERT_TRUE(Start());
    const std::int32_t before = State();
    ASSERT_TRUE(WaitFor([&] { return State() == ForeignConnection; }, 20000)) << State();
    Figures result;
    script.Box(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT, IDYES);
    script.Dialog([](QDialog& d) { WaitFor([&] { return !d.isVisible(); }, 60000); });
    script.Dialog(ReadFiguresAndOk(result));
    Ctl<QPushButton>(1018)->click();
    EXPECT_TRUE(WaitFor([&] { return State() == before; })) << State();
    EXPECT_EQ(Ctl<QPushButton>(1018)->text(), ResText(IDS_BUTTON_CONNECT));
    int status = 0;
    EXPECT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 20000));
    QTest::qWait(2000);
    Stop();
    EXPECT_EQ(History().size(), 1u);
}

}  // namespace

namespace {

// The roaming guard and the timeline through the windows: the virtual card says roaming (level
// 2); connecting asks first, the connection's history row is marked (the CSV's ROAMING column),
// and the timeline holds the reading taken before the dial with the card's level and
// registration; the 電波 page charts it beside the connection's span.
TEST_F(MainJob, RoamingAsksFirstMarksTheRowAndKeepsTheTimeline) {
    StartPppCard(kPassword, {"--signal", "2", "--registration", "roaming"});
    ModalScript script;
    StartUnlocked(script);
    bool asked = false;
    script.Dialog([&](QDialog& d) {
        asked = d.objectName() == "roamingQuestion";
        EXPECT_EQ(d.windowTitle(), ResText(IDS_ROAMING_CAPTION));
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    ConnectWithButton(script);
    EXPECT_TRUE(asked);
    // While connected the card's port is pppd's: the registration read before the dial stays.
    EXPECT_EQ(app_->Tray().Icon().DefaultTip().find("ローミング") != std::string::npos, true);

    script.Box(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT, IDYES,
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    std::string disconnectingTitle;
    Figures result;
    script.Dialog(WaitForItsEnd(disconnectingTitle));
    script.Dialog(ReadFiguresAndOk(result));
    Trigger(ID_TRAY_CONNECT);
    ASSERT_TRUE(WaitFor([&] { return State() == Ready; }));
    Stop();

    ASSERT_EQ(History().size(), 1u);
    const std::string csv = RunToEnd({kBin + "/zr5ka-cli", "history", "--csv"}, {});
    EXPECT_NE(csv.find(",1\r\n"), std::string::npos) << csv;  // marked: made while roaming
    const std::string timeline = RunToEnd({kBin + "/zr5ka-cli", "signal-history"}, {});
    EXPECT_NE(timeline.find("\t2\t5\n"), std::string::npos) << timeline;  // the card's level
    EXPECT_NE(timeline.find("result=0\n"), std::string::npos) << timeline;
}

}  // namespace
