// Start-up of the utility against the virtual card, beside a minimal Qt Widgets program:
//   zr5ka-bench-startup minimal|utility [--pin]
// prints the time from process start to the window being ready (for the utility: Ready), the
// peak resident memory, and the thread wakeups (context switches) over 5 s of idling.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <sstream>
#include <cstring>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "windows/app/CUtilityApp.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ModalHook.h"
#include "windows/main/CardController.h"
#include "platform/files/Ini.h"

extern char** environ;

namespace {

long StatusValue(const std::string& file, const char* key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Context switches of every thread of this process: each is a wakeup from a wait.
long Wakeups() {
    long total = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string f = std::string("/proc/self/task/") + e->d_name + "/status";
            total += StatusValue(f, "voluntary_ctxt_switches:") +
                     StatusValue(f, "nonvoluntary_ctxt_switches:");
        }
        closedir(d);
    }
    return total;
}

double SinceProcessStart() {
    // The process's start time in clock ticks since boot, against the time since boot now.
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = s.rfind(')');
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) rest >> field;  // field 22: starttime
    const double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return (uptime - start) * 1000.0;
}

void Report(const char* what, double readyMs) {
    const long before = Wakeups();
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const long wakeups = Wakeups() - before - 2;  // the measuring timer itself
    std::printf("%s: ready_ms=%.0f peak_rss_kib=%ld idle_wakeups_per_5s=%ld\n", what, readyMs,
                StatusValue("/proc/self/status", "VmHWM:"), wakeups < 0 ? 0 : wakeups);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "utility";
    const bool pin = argc > 2 && std::string(argv[2]) == "--pin";
    QApplication qapp(argc, argv);
    if (mode == "minimal") {
        QDialog dialog;
        dialog.show();
        QApplication::processEvents();
        Report("minimal Qt Widgets program", SinceProcessStart());
        return 0;
    }
    char tmpl[] = "/tmp/zr5ka-bench.XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    setenv("ZR5KA_COMMON_APPDATA", (dir + "/data").c_str(), 1);
    setenv("ZR5KA_LOCK_DIR", dir.c_str(), 1);
    setenv("ZR5KA_DEVICE_DIR", (dir + "/devices").c_str(), 1);
    mkdir((dir + "/devices").c_str(), 0700);
    const std::string link = dir + "/card";
    std::string sim = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cardsim";
    // Not announced as a device, as a real card is not: the device folder then has nothing to
    // rescan (an announced virtual card costs one rescan a second).
    std::vector<std::string> args = {sim, "--link", link, "--no-announce", "--context",
                                     "1=mobile.quillon.ne.jp"};
    if (pin) args.insert(args.end(), {"--pin", "1234", "--lock", "on"});
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    pid_t simPid = 0;
    posix_spawn(&simPid, sim.c_str(), nullptr, nullptr, av.data(), environ);
    struct stat st{};
    for (int i = 0; i < 500 && stat(link.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mkdir((dir + "/data").c_str(), 0777);
    DataPaths paths = CurrentDataPaths();
    PrepareDataFolder(paths);
    platform::WritePrivateProfileString("UTL_CONFIG", "PortName", link, paths.ini);
    if (pin)  // the PIN dialog answered at once, as by a quick user
        SetModalHook([](const MessageBoxRequest&) { return IDOK; },
                     [](QDialog& d) {
                         if (auto* e = Control<QLineEdit>(&d, 1006)) e->setText("1234");
                         d.accept();
                     });
    CUtilityApp app;
    const char* appArgv[] = {"zr5ka-utility"};
    const bool ok = app.InitInstance(1, appArgv);
    const double readyMs = SinceProcessStart();
    if (!ok || app.Card().State().m_state != Ready) std::printf("utility did not reach Ready\n");
    Report(pin ? "utility, PIN entered at start" : "utility, no PIN", readyMs);
    app.ExitInstance();
    kill(simPid, SIGTERM);
    waitpid(simPid, nullptr, 0);
    return 0;
}
