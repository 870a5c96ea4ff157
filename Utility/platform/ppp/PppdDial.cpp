// Dialing: pppd started with separate arguments (no shell), the password over a pipe, and a
// supervisor thread per dial that turns the hooks' notifications into dial steps, reaps pppd
// and maps its end to a RasResult.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "platform/ppp/PppNotify.h"
#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasRegistry.h"
#include "platform/base/UniqueFd.h"

extern char** environ;

namespace platform {
namespace ras {
namespace {

// The steps a dial goes through, in order; the hooks may skip some (each is told all the same).
constexpr DialStep kOrder[] = {DialStep::OpenPort,        DialStep::ConnectDevice,
                               DialStep::DeviceConnected, DialStep::Authenticate,
                               DialStep::Authenticated,   DialStep::Connected};
constexpr int kKillAfterMs = 8000;  // pppd's own terminate handshake takes up to 6 s
constexpr std::size_t kKeptLines = 6;

int OrderOf(DialStep state) {
    for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
        if (kOrder[i] == state) return i;
    return -1;
}

// Advances the dial to `state`, delivering every step of the order up to it once.
void Advance(DialSession& s, DialStep state) {
    const int target = OrderOf(state);
    if (target < 0 || s.ended) return;
    for (int i = OrderOf(s.state) + 1; i <= target; ++i) {
        s.state = kOrder[i];
        if (s.progress) s.progress({s.state, RasResult::Success});
    }
    if (state == DialStep::Connected && !s.connected) {
        s.connected = true;
        s.connectedAt = std::chrono::steady_clock::now();
    }
}

void TakeLine(DialSession& s, const std::string& line) {
    if (line.empty()) return;
    s.lastLines.push_back(line);
    if (s.lastLines.size() > kKeptLines) s.lastLines.pop_front();
    if (line.find("authentication succeeded") != std::string::npos)
        Advance(s, DialStep::Authenticated);
    static const std::string kUsing = "Using interface ";
    if (line.rfind(kUsing, 0) == 0 && s.interface.empty()) s.interface = line.substr(kUsing.size());
}

void AtStep(const DialSession& s, DialEndStep step) {
    if (s.endSteps) s.endSteps(s.handle, step);
}

// How long the supervisor may sleep: until something happens, or until the SIGKILL is due.
int PollTimeout(bool havePidfd, bool termSent, bool killSent,
                std::chrono::steady_clock::time_point termAt) {
    int timeout = havePidfd ? -1 : 200;  // without a pidfd (old kernel) the exit is looked for
    if (termSent && !killSent) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              termAt + std::chrono::milliseconds(kKillAfterMs) -
                              std::chrono::steady_clock::now())
                              .count();
        const int untilKill = left < 0 ? 0 : static_cast<int>(left) + 1;
        timeout = timeout < 0 ? untilKill : std::min(timeout, untilKill);
    }
    return timeout;
}

void Supervise(std::shared_ptr<DialSession> s, std::unique_ptr<PppNotifyChannel> channel,
               int pidfdRaw, int outputRaw) {
    Registry& reg = TheRegistry();
    UniqueFd pidfd(pidfdRaw), output(outputRaw);
    std::string partial;
    bool killSent = false, termSent = false;
    std::chrono::steady_clock::time_point termAt;
    int waitStatus = 0;
    bool reaped = false, wokeOnConnect = false;
    while (!reaped) {
        pollfd fds[4] = {{channel->fd(), POLLIN, 0},
                         {output.get(), POLLIN, 0},
                         {s->wakeFd, POLLIN, 0},
                         {pidfd.get(), POLLIN, 0}};
        const int n = ::poll(fds, pidfd.get() >= 0 ? 4 : 3,
                             PollTimeout(pidfd.get() >= 0, termSent, killSent, termAt));
        if (n < 0 && errno != EINTR) break;
        std::unique_lock<std::mutex> lock(reg.mutex);
        if (fds[2].revents & POLLIN) {
            std::uint64_t v;
            // Only clears the wake; `released` below says what it was for.
            (void)!::read(s->wakeFd, &v, sizeof v);
        }
        if (s->released && !termSent) {
            ::kill(s->pid, SIGTERM);
            termSent = true;
            termAt = std::chrono::steady_clock::now();
        }
        if (termSent && !killSent &&
            std::chrono::steady_clock::now() - termAt > std::chrono::milliseconds(kKillAfterMs)) {
            ::kill(s->pid, SIGKILL);
            killSent = true;
        }
        PppNotification note;
        bool more = true;
        while (more) {
            if (!channel->Receive(note, more)) continue;
            if (note.kind == PppNotification::Kind::State)
                Advance(*s, static_cast<DialStep>(note.value));
            else if (note.kind == PppNotification::Kind::Chat)
                s->outcome.chatStatus = note.value;
            else
                s->interface = note.interface;
        }
        if (output.get() >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[512];
            const ssize_t got = ::read(output.get(), buf, sizeof buf);
            if (got <= 0) {
                output.Reset();
            } else {
                partial.append(buf, static_cast<std::size_t>(got));
                for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
                    TakeLine(*s, partial.substr(0, nl));
                    partial.erase(0, nl + 1);
                }
            }
        }
        const bool connectedNow = s->connected;
        lock.unlock();
        if (connectedNow && !wokeOnConnect) {
            wokeOnConnect = true;
            WakeWatcher();
        }
        // Without a pidfd (old kernel) the exit is polled.
        const pid_t w = ::waitpid(s->pid, &waitStatus, WNOHANG);
        if (w == s->pid || (w < 0 && errno == ECHILD)) reaped = true;
    }
    AtStep(*s, DialEndStep::PppdReaped);
    std::unique_lock<std::mutex> lock(reg.mutex);
    s->outcome.exited = WIFEXITED(waitStatus);
    s->outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : WTERMSIG(waitStatus);
    s->error = s->released
                   ? RasResult::UserDisconnection
                   : ExplainPppd(s->outcome, {s->lastLines.begin(), s->lastLines.end()}).error;
    if (!s->connected && s->progress) s->progress({s->state, s->error});
    s->state = DialStep::Disconnected;
    s->ended = true;
    ::close(s->wakeFd);
    s->wakeFd = -1;
    lock.unlock();
    WakeWatcher();
    AtStep(*s, DialEndStep::EndRecorded);
}

}  // namespace
}  // namespace ras

std::string RasPppdPath() {
    const char* p = std::getenv("ZR5KA_PPPD");
    return p && *p ? p : "/usr/sbin/pppd";
}

std::string RasPeersName() {
    const char* p = std::getenv("ZR5KA_PPP_PEERS");
    return p && *p ? p : "zr5ka";
}

StartedDial StartPppd(const PppDialRequest& request, const std::string& password, DialWatch watch) {
    using namespace ras;
    {
        std::lock_guard<std::mutex> lock(TheRegistry().mutex);
        TheRegistry().startFailure.clear();
    }
    auto channel = std::make_unique<PppNotifyChannel>();
    if (!channel->Open()) return {RasResult::PortOrDevice};
    PppDialRequest req = request;
    req.notifyName = channel->Name();
    std::vector<std::string> args;
    if (const RasResult rc = BuildPppdArguments(req, args); rc != RasResult::Success) return {rc};

    int pw[2] = {-1, -1}, log[2] = {-1, -1};
    if (::pipe2(log, O_CLOEXEC) != 0) return {RasResult::NotEnoughMemory};
    UniqueFd logRead(log[0]), logWrite(log[1]);
    UniqueFd pwRead, pwWrite;
    if (req.hasPassword) {
        if (::pipe2(pw, O_CLOEXEC) != 0) return {RasResult::NotEnoughMemory};
        pwRead.Reset(pw[0]);
        pwWrite.Reset(pw[1]);
        // A pipe holds far more than a password; the write cannot block.
        const std::string& p = password;
        if (p.size() > 1024 ||
            ::write(pwWrite.get(), p.data(), p.size()) != static_cast<ssize_t>(p.size()))
            return {RasResult::InvalidParameter};
        pwWrite.Reset();
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, logWrite.get(), 1);
    posix_spawn_file_actions_adddup2(&fa, logWrite.get(), 2);
    if (req.hasPassword) {
        // dup2 onto the same number would keep close-on-exec; move it out of the way first.
        if (pwRead.get() == req.passwordFd) pwRead.Reset(::fcntl(pw[0], F_DUPFD_CLOEXEC, 10));
        posix_spawn_file_actions_adddup2(&fa, pwRead.get(), req.passwordFd);
    }
    const std::string path = RasPppdPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // pppd must take the hang-up's SIGTERM (and end the link with a terminate request), also
    // when the calling thread blocks or ignores it (a signalfd of the command line).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGCHLD}) sigaddset(&stops, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &stops);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int spawnRc = ::posix_spawn(&pid, path.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (spawnRc != 0) {
        PppdOutcome never;
        never.started = false;
        never.startErrno = spawnRc;
        const PppdFailure f = ExplainPppd(never, {});
        std::lock_guard<std::mutex> lock(TheRegistry().mutex);
        TheRegistry().startFailure = f.cause + "\n\n" + path + ": " + std::strerror(spawnRc);
        return {f.error};
    }
    pwRead.Reset();
    logWrite.Reset();

    auto s = std::make_shared<DialSession>();
    s->handle = static_cast<HRasConn>(pid);
    s->pid = pid;
    channel->TrustProcessTree(pid);  // only its scripts may tell us how the dial goes
    s->entryName = req.entryName;
    s->deviceName = req.deviceName;
    s->port = req.port;
    s->phonebook = req.phonebook;
    s->endSteps = std::move(watch.endSteps);
    s->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    Registry& reg = TheRegistry();
    std::vector<std::shared_ptr<DialSession>> finished;
    {
        std::lock_guard<std::mutex> lock(reg.mutex);
        // Dials hung up and reaped that no caller looked at since go now, and a reaped dial
        // whose process id pppd has now.
        std::erase_if(reg.sessions, [&](const auto& entry) {
            const DialSession& old = *entry.second;
            if (!(old.ended && (old.released || entry.first == s->handle))) return false;
            finished.push_back(entry.second);
            return true;
        });
        reg.sessions[s->handle] = s;
        s->progress = std::move(watch.progress);
        if (s->progress) s->progress({DialStep::OpenPort, RasResult::Success});
        s->supervisor = std::thread(Supervise, s, std::move(channel), pidfd, logRead.release());
    }
    JoinSupervisors(finished);
    return {RasResult::Success, s->handle};
}

std::string RasDialFailureDetail(HRasConn conn) {
    using namespace ras;
    Registry& reg = TheRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    if (conn == 0) return reg.startFailure;
    auto it = reg.sessions.find(conn);
    if (it == reg.sessions.end()) return {};
    const DialSession& s = *it->second;
    if (!s.ended || s.released) return {};
    std::string text = ExplainPppd(s.outcome, {s.lastLines.begin(), s.lastLines.end()}).cause;
    if (!s.lastLines.empty()) {
        text += "\n\npppd:";
        for (const std::string& line : s.lastLines) text += "\n" + line;
    }
    return text;
}

}  // namespace platform
