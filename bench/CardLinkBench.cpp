// Card link timing against the virtual card on a paced 115200 baud line:
//   (a) the raw round trip: write "AT\r", read until "\r\nOK\r\n", no engine;
//   (b) Transact of the same command;
//   (c) a whole card preparation sequence;
//   (d) opening and closing the port, plain and with the synchronisation every use of the card
//       begins with (one exchange: the check).
// Prints medians and means in microseconds and the ratio of (b) to (a) plus the 1 ms quiet
// interval that ends every burst the engine collects.
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <numeric>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cardlink/CCardModem.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using cardlink::CCardModem;

struct Stats {
    double median, mean;
};

// Works on its own copy, so the caller's samples keep their order. The list must not be empty;
// main collects at least ten of each kind. With an even count the upper middle value is taken:
// index 150 of 300.
Stats Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], std::accumulate(us.begin(), us.end(), 0.0) / us.size()};
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

std::string ProgramDir() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// One raw round trip on an open descriptor; false when the answer did not come in 5 s.
bool RawRoundTrip(int fd) {
    if (write(fd, "AT\r", 3) != 3) return false;
    std::string got;
    // The size is tested first, because got.size() - 6 would wrap round on a shorter text. Only
    // the end is compared, so the answer may arrive in pieces and an echo in front of it does no
    // harm.
    while (got.size() < 6 || got.compare(got.size() - 6, 6, "\r\nOK\r\n") != 0) {
        pollfd p{fd, POLLIN, 0};
        // The 5 s wait starts anew for each piece that arrives.
        if (poll(&p, 1, 5000) != 1) return false;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

int Fail(const char* what, pid_t sim) {
    std::fprintf(stderr, "bench: %s\n", what);
    // The test matters beyond the case of no child: kill with 0 or -1 would signal a whole process
    // group or every process it may reach.
    if (sim > 0) {
        kill(sim, SIGTERM);
        waitpid(sim, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    char dirTemplate[] = "/tmp/zr5ka-bench.XXXXXX";
    if (!mkdtemp(dirTemplate)) return Fail("mkdtemp", -1);
    const std::string dir = dirTemplate, link = dir + "/card";
    std::string sim = ProgramDir() + "/zr5ka-cardsim";
    std::vector<std::string> args = {sim,      "--exit-with-parent", "--link",       link, "--baud",
                                     "115200", "--context",          "1=apn.example"};
    std::vector<char*> argvSim;
    for (auto& a : args) argvSim.push_back(a.data());
    argvSim.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, sim.c_str(), &actions, nullptr, argvSim.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return Fail("cannot start zr5ka-cardsim", -1);
    struct stat st {};
    for (int i = 0; i < 1000 && stat(link.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    CCardModem modem;
    if (modem.OpenPort(link) != cardlink::EngineResult::Ok || !modem.InitModem() ||
        !modem.SetErrorMode(1))
        return Fail("the virtual card did not come up", pid);
    (void)modem.ClosePort();  // closed either way

    // (a) raw
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return Fail("open", pid);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tcsetattr(fd, TCSANOW, &tio);
    std::vector<double> raw;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        if (!RawRoundTrip(fd)) return Fail("raw round trip failed", pid);
        raw.push_back(Micros(t0, Clock::now()));
    }
    close(fd);

    // (b) Transact
    if (modem.OpenPort(link) != cardlink::EngineResult::Ok) return Fail("OpenPort", pid);
    std::vector<double> transact;
    std::string response;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        if (modem.Transact("AT", response, 3000, 1) != cardlink::EngineResult::Ok ||
            response != "\r\nOK\r\n") {
            std::fprintf(stderr, "bench: answer %zu bytes\n", response.size());
            return Fail("Transact failed", pid);
        }
        transact.push_back(Micros(t0, Clock::now()));
    }

    // (c) preparation sequence
    std::vector<double> prep;
    for (int i = 0; i < std::max(10, rounds / 10); ++i) {
        const auto t0 = Clock::now();
        const bool ok = modem.InitModem() && modem.SetErrorMode(1) && modem.GetIdentity0() &&
                        modem.GetIdentity1() && modem.GetPinStatus() == cardlink::SimState::Ready &&
                        modem.GetPinLockState() == cardlink::PinLock::Off &&
                        modem.ReadContextList();
        if (!ok) return Fail("preparation sequence failed", pid);
        prep.push_back(Micros(t0, Clock::now()));
    }
    (void)modem.ClosePort();  // closed either way

    // (d) opening, plain and synchronised
    std::vector<double> openPlain, openSynchronised;
    for (int i = 0; i < std::max(10, rounds / 10); ++i) {
        auto t0 = Clock::now();
        if (modem.OpenPort(link) != cardlink::EngineResult::Ok) return Fail("OpenPort", pid);
        (void)modem.ClosePort();  // closed either way
        openPlain.push_back(Micros(t0, Clock::now()));
        t0 = Clock::now();
        if (modem.OpenSynchronised(link) != cardlink::EngineResult::Ok)
            return Fail("OpenSynchronised", pid);
        (void)modem.ClosePort();  // closed either way
        openSynchronised.push_back(Micros(t0, Clock::now()));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    rmdir(dir.c_str());

    const Stats a = Summarise(raw), b = Summarise(transact), c = Summarise(prep);
    const Stats d = Summarise(openPlain), e = Summarise(openSynchronised);
    const double quietUs = 1000.0;
    std::printf("rounds=%d\n", rounds);
    std::printf("raw_round_trip_us median=%.0f mean=%.0f\n", a.median, a.mean);
    std::printf("transact_us median=%.0f mean=%.0f\n", b.median, b.mean);
    std::printf("preparation_sequence_us median=%.0f mean=%.0f (7 commands)\n", c.median, c.mean);
    std::printf("ratio_transact_to_raw_plus_quiet median=%.3f mean=%.3f (target <= 1.05)\n",
                b.median / (a.median + quietUs), b.mean / (a.mean + quietUs));
    std::printf("open_close_us median=%.0f mean=%.0f\n", d.median, d.mean);
    std::printf("open_synchronised_close_us median=%.0f mean=%.0f (the check: +%.0f us)\n",
                e.median, e.mean, e.median - d.median);
    return 0;
}
