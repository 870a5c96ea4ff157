// The real zr5ka-utility, started as a program on an X server with a window manager against the
// virtual card, ended by SIGTERM, SIGINT and SIGHUP: with its window up, and during the PIN
// dialog of start-up.
#include <csignal>
#include <map>
#include <sstream>

#include "e2e/ChildProcess.h"
#include "windows/main/MainWindowFixture.h"
#include "platform/files/InstanceLock.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"

namespace {

constexpr int kEndMs = 20000;  // a quit signal ends the utility within this

std::string XDo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/env", "xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunToEnd(argv, {});
}

class QuitSignalX : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    std::string Log() const { return root_.path() + "/card.log"; }
    void StartLoggedCard(std::vector<std::string> args) {
        args.insert(args.end(), {"--log", Log()});
        StartAgreeingCard(std::move(args));
    }
    std::unique_ptr<ChildProcess> StartUtility() {
        auto p = std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(ZR5KA_BINARY_DIR) + "/zr5ka-utility"},
            std::vector<std::string>{});
        EXPECT_TRUE(p->Started());
        return p;
    }
    // Ready as a second start finds it: the instance lock held, the initialising lock let go.
    bool WaitReady() {
        const std::string folder = root_.path() + "/lock";
        const char* name = platform::kInstanceLockName;
        // First the instance lock taken, so that the probe cannot take it before the utility.
        for (int i = 0; i < 1000 && !platform::InstanceRunning(folder, name); ++i) ::usleep(20000);
        platform::InstanceLock probe;
        return probe.Acquire(folder, name, 30000) == platform::InstanceLockResult::kAnotherInstance;
    }
    // The visible windows of a process: title to X window id.
    static std::map<std::string, std::string> Windows(pid_t pid) {
        std::map<std::string, std::string> windows;
        std::istringstream ids(XDo({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
        for (std::string id; ids >> id;) {
            std::string name = XDo({"getwindowname", id});
            if (!name.empty() && name.back() == '\n') name.pop_back();
            windows[name] = id;
        }
        return windows;
    }
    static std::string WaitWindow(pid_t pid, const std::string& title, int timeoutMs = 20000) {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            const auto w = Windows(pid);
            if (auto it = w.find(title); it != w.end()) return it->second;
            ::usleep(100000);
        }
        return {};
    }
    // The history list chosen from the main window's settings menu with the real pointer and
    // keys (the second menu's next to last item); its window id.
    static std::string OpenHistoryList(pid_t pid) {
        const std::string main = WaitWindow(pid, ResText(IDS_PRODUCT_NAME).toStdString());
        if (main.empty()) return {};
        // A loaded machine may lose a click: try again, as a user would.
        for (int attempt = 0; attempt < 3; ++attempt) {
            XDo({"mousemove", "--window", main, "20", "10", "click", "1"});
            ::usleep(300000);
            XDo({"key", "Right", "Up", "Up", "Return"});
            if (std::string list = WaitWindow(pid, "通信履歴", 5000); !list.empty()) return list;
            XDo({"key", "Escape", "Escape"});
        }
        return {};
    }
    int Gui(const char* key) {
        return platform::GetPrivateProfileInt("GUI_CONFIG", key, -1, paths_.ini);
    }
    // How often the card was asked for its PIN state: once by each start that brought it up.
    int CardBringUps() const {
        FILE* f = std::fopen(Log().c_str(), "r");
        if (!f) return -1;
        int n = 0;
        char line[512];
        while (std::fgets(line, sizeof line, f))
            if (std::string(line) == "< AT+CPIN?\n") ++n;
        std::fclose(f);
        return n;
    }
};

// With the window up in Ready (no connection) and the history list open: the history list closes
// its own way and writes its size, the utility ends with status 0, and its lock and the card's
// port are free, so the next start is the first copy and brings the card up again.
TEST_P(QuitSignalX, WithTheWindowUpEndsNormallySavesAndLetsGo) {
    StartLoggedCard({});
    auto first = StartUtility();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(CardBringUps(), 1);
    const std::string list = OpenHistoryList(first->pid());
    ASSERT_FALSE(list.empty()) << "the history list did not open";
    ASSERT_EQ(Gui("HistoryListCx"), -1) << "written before it closed";
    std::istringstream geometry(XDo({"getwindowgeometry", "--shell", list}));
    std::map<std::string, int> g;
    for (std::string kv; geometry >> kv;)
        if (auto eq = kv.find('='); eq != std::string::npos)
            g[kv.substr(0, eq)] = std::atoi(kv.c_str() + eq + 1);

    first->Signal(GetParam());
    EXPECT_EQ(first->Wait(kEndMs), 0);
    EXPECT_EQ(Gui("HistoryListCx"), g["WIDTH"]);
    EXPECT_EQ(Gui("HistoryListCy"), g["HEIGHT"]);
    EXPECT_EQ(Gui("HistoryListMx"), 0);

    auto second = StartUtility();
    EXPECT_TRUE(WaitReady()) << "the second start did not come up as the first copy";
    EXPECT_EQ(CardBringUps(), 2);
    second->Signal(SIGTERM);
    EXPECT_EQ(second->Wait(kEndMs), 0);
}

// During the PIN dialog of start-up the main window does not run yet: the plain quit ends the
// dialog's loop and the utility, status 0.
TEST_P(QuitSignalX, DuringThePinDialogOfStartUpEndsNormally) {
    StartLoggedCard({"--pin", "1234", "--lock", "on"});
    auto utility = StartUtility();
    ASSERT_FALSE(WaitWindow(utility->pid(), "PINコード認証").empty()) << "no PIN dialog";
    utility->Signal(GetParam());
    EXPECT_EQ(utility->Wait(kEndMs), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalX, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

}  // namespace
