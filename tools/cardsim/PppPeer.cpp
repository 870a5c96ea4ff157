/*
 * Plays the far end of a PPP call: a pppd on a pseudo-terminal, in a network namespace of its own,
 * with an echo service to talk to. Start opens the terminal, lets the service thread create the
 * namespace, forks pppd into it and then starts the relay thread, which copies bytes between the
 * card's line and the terminal. The call ends when either side closes, when pppd exits or when
 * Hangup is called. Both threads watch stopFd_, and Stop joins them before it closes the
 * descriptors they use.
 */
#include "PppPeer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace cardsim {
namespace {

// Quotes a word for pppd's secrets file, where a bare space would end it; a quote or backslash
// inside gets a backslash in front.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes everything or returns false. A full buffer on a non-blocking descriptor, as master_ is,
// is waited out and not taken for an error.
bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pf{fd, POLLOUT, 0};
                ::poll(&pf, 1, 1000);
                continue;
            }
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

PppPeer::~PppPeer() {
    Hangup();
}

bool PppPeer::Available(std::string& why) {
    if (::geteuid() != 0) {
        why = "the PPP peer needs root (its own network namespace)";
        return false;
    }
    if (::access("/dev/ppp", R_OK | W_OK) != 0) {
        why = "no /dev/ppp: the kernel has no PPP";
        return false;
    }
    if (::access("/usr/sbin/pppd", X_OK) != 0) {
        why = "pppd is not installed";
        return false;
    }
    return true;
}

bool PppPeer::Start(int lineFd, const Options& o, std::function<void()> onEnd, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_) {
        error = "a call is already up";
        return false;
    }
    // A call that ended by itself leaves its finished threads unjoined and its descriptors open.
    // Assigning a new thread to a member that is still joinable would end the whole process.
    Stop();  // what is left of the last call
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Raw mode from the start: the terminal's default settings would echo the bytes and translate
    // line ends, which corrupts PPP frames.
    termios t;
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    char slavePath[64];
    ::ttyname_r(slave, slavePath, sizeof slavePath);
    // Nobody reads this eventfd, so a single write leaves it readable and stops both threads.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Borrowed from the caller: the relay reads and writes it, but Stop does not close it.
    lineFd_ = lineFd;

    // The service makes the network; the pppd joins it.
    std::atomic<int> ready{0};
    // On Linux unshare moves only the calling thread, so the rest of the card stays in the
    // system's network. For the same reason the namespace is opened through thread-self. netns_ is
    // set before ready, so Start can use it once the wait is over, and the thread does not touch
    // the local ready after setting it.
    service_ = std::thread([this, &ready] {
        if (::unshare(CLONE_NEWNET) != 0) {
            ready = -1;
            return;
        }
        netns_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        ready = netns_ >= 0 ? 1 : -1;
        if (netns_ >= 0) Service();
    });
    while (ready == 0) std::this_thread::yield();
    // Stop joins the thread, which has already returned, and closes what was opened so far.
    if (ready < 0) {
        error = "no network namespace for the peer";
        ::close(slave);
        Stop();
        return false;
    }

    std::string secrets;
    if (!o.user.empty()) {
        char dir[] = "/tmp/zr5ka-peer.XXXXXX";
        if (::mkdtemp(dir)) {
            secretsDir_ = dir;
            secrets = secretsDir_ + "/secrets";
            // The fields are client, server, secret and allowed addresses: user u with password p
            // gives "u" * "p" *, valid for any server name and any address.
            std::ofstream(secrets) << Quoted(o.user) << " * " << Quoted(o.password) << " *\n";
            ::chmod(secrets.c_str(), 0600);
        }
    }
    std::vector<std::string> args = {
        o.pppd,  slavePath,        "115200",      "nodetach",
        "local", "nodefaultroute", "noipdefault", "lcp-echo-interval",
        "0",     "name",           "zr5ka-peer",  o.localAddress + ":" + o.remoteAddress};
    if (secrets.empty()) {
        args.push_back("noauth");
    } else {
        args.insert(args.end(), {"auth", "require-chap"});
    }
    const int logFd = o.logPath.empty() ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                                        : ::open(o.logPath.c_str(),
                                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // Built before the fork, because allocating memory in the child could hang on a lock that
    // another thread held at that moment. The pointers lead into args, which must not change from
    // here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int ns = netns_;
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only system calls from here on: the parent has threads.
        // The card's main loop blocks the stop signals (it reads them from a signalfd); the
        // peer's pppd must take SIGTERM to end the call with a terminate request.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Each step that fails has its own exit code: 120 for joining the network, 121 for the
        // private mounts, 122 for the secrets and 127 for starting pppd.
        if (::setns(ns, CLONE_NEWNET) != 0) ::_exit(120);
        // A mount namespace of its own: a private /run, so that its interface's pid file
        // (/run/ppp0.pid of its own network) does not replace the dialler's; and its secrets
        // shadow the system's files.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("run", "/run", "tmpfs", 0, "mode=0755") != 0 || ::mkdir("/run/lock", 0755) != 0)
            ::_exit(121);
        if (!secrets.empty() &&
            (::mount(secrets.c_str(), "/etc/ppp/chap-secrets", nullptr, MS_BIND, nullptr) != 0 ||
             ::mount(secrets.c_str(), "/etc/ppp/pap-secrets", nullptr, MS_BIND, nullptr) != 0))
            ::_exit(122);
        // The copies made by dup2 do not inherit close-on-exec, so 0, 1 and 2 stay open in pppd
        // while logFd itself closes.
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(logFd);
    ::close(slave);
    // The parent's copy of the slave had to be closed as well: as long as any process holds it,
    // the master does not report that pppd has gone.
    if (pid_ < 0) {
        pid_ = 0;
        error = "fork failed";
        Stop();
        return false;
    }
    diallerGone_ = false;
    // Set before the thread starts, since the relay clears it when it ends; set afterwards, it
    // could mark a call that is already over as running.
    running_ = true;
    relay_ = std::thread(&PppPeer::Relay, this, std::move(onEnd));
    return true;
}

void PppPeer::Service() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kServicePort);
    // Any address, because the PPP interface does not exist yet: pppd is started only after this
    // thread has reported the namespace.
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 4) != 0) {
        ::close(listener);
        // The call goes on without the echo service; Start has its namespace already and does not
        // learn of this.
        return;
    }
    int client = -1;
    std::vector<char> buf(65536);
    for (;;) {
        pollfd fds[3] = {{stopFd_, POLLIN, 0}, {listener, POLLIN, 0}, {client, POLLIN, 0}};
        if (::poll(fds, client >= 0 ? 3 : 2, -1) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                if (client >= 0) ::close(client);  // one client at a time: the newest
                client = c;
            }
        }
        if (client >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(client, buf.data(), buf.size());
            // A read of 0 is the client closing. That or a failure drops only this client, and the
            // listener stays for the next.
            if (n <= 0 || !WriteAll(client, buf.data(), static_cast<std::size_t>(n))) {
                ::close(client);
                client = -1;
            }
        }
    }
    if (client >= 0) ::close(client);
    ::close(listener);
}

void PppPeer::Relay(std::function<void()> onEnd) {
    std::vector<char> buf(16384);
    for (;;) {
        pollfd fds[3] = {{stopFd_, POLLIN, 0}, {lineFd_, POLLIN, 0}, {master_, POLLIN, 0}};
        // The time limit lets the loop look for an exited pppd twice a second even when no bytes
        // flow.
        if (::poll(fds, 3, 500) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        bool broken = false;
        for (int i : {1, 2}) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // The server's side fails (EIO) once its pppd has gone, the line's once the
            // dialler has closed the port.
            if (n <= 0 && i == 1) diallerGone_ = true;
            if (n <= 0 ||
                !WriteAll(i == 1 ? master_ : lineFd_, buf.data(), static_cast<std::size_t>(n)))
                broken = true;
        }
        if (broken) break;
        int status;
        if (const int pid = pid_; pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            // The child has been reaped, so its number may go to another process; 0 keeps Stop
            // from signalling it.
            pid_ = 0;
            break;
        }
    }
    // Cleared before the callback, so that onEnd finds the call already down.
    running_ = false;
    if (onEnd) onEnd();
}

void PppPeer::Stop() {
    // First the orderly end, with the relay still carrying bytes: up to 160 waits of 50 ms, so 8
    // seconds. It is skipped when the relay has already finished.
    if (pid_ > 0 && running_ && relay_.joinable()) {
        // The relay carries the server's terminate request; it ends when that pppd has gone.
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 160 && running_; ++i) ::usleep(50000);
    }
    if (stopFd_ >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(stopFd_, &one, sizeof one);
    }
    // onEnd runs on the relay thread, and a thread cannot join itself.
    if (relay_.joinable() && relay_.get_id() != std::this_thread::get_id()) relay_.join();
    if (service_.joinable()) service_.join();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // pppd's terminate handshake has nobody to answer it: a short grace, then it is killed,
        // so that the card answers commands again at once, as a modem does after a hang-up.
        for (int i = 0; i < 20 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) ::usleep(50000);
        // If the loop above reaped the child, this call returns -1 and not 0, so SIGKILL goes only
        // to a pppd still running after about a second.
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    // Closed only after the joins, as both threads poll these. The -1 makes another Stop, such as
    // the destructor's after a Hangup, do nothing.
    for (int* fd : {&master_, &stopFd_, &netns_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    if (!secretsDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(secretsDir_, ec);
        secretsDir_.clear();
    }
    running_ = false;
}

void PppPeer::Hangup() {
    // Stop itself takes no lock: Start calls it with mutex_ already held, and locking a std::mutex
    // twice in one thread is not allowed.
    std::lock_guard<std::mutex> lock(mutex_);
    Stop();
}

}  // namespace cardsim
