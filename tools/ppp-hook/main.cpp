// zr5ka-ppp-hook: the hooks the peers file gives pppd for the utility's dials.
//   zr5ka-ppp-hook connect   pppd's connect script: the modem dialogue through chat(8), telling
//                            the dialer when it starts and how it ended
//   ip-up (a link to it)     pppd's ip-up script: tells the dialer the link is up, then runs
//                            the system's /etc/ppp/ip-up with the same arguments
// The dialer's channel and the number come from the environment pppd gives its scripts
// (ZR5KA_NOTIFY, ZR5KA_NUMBER, set with pppd's `set` option); both are checked here again.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/ppp/ChatScript.h"
#include "platform/ppp/PppNotify.h"
#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/RasTypes.h"

extern char** environ;

namespace {

volatile sig_atomic_t g_child = 0;

void Forward(int sig) {
    if (g_child > 0) ::kill(g_child, sig);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Notify(const std::string& channel, const std::string& message) {
    if (!channel.empty()) platform::SendPppNotification(channel, message);
}

int Connect() {
    const std::string channel = Env("ZR5KA_NOTIFY"), number = Env("ZR5KA_NUMBER");
    if (!platform::IsNotifyName(channel) || !platform::IsDialString(number)) return 1;
    Notify(channel, platform::PppStateMessage(platform::DialStep::ConnectDevice));
    std::vector<std::string> args = platform::BuildChatArguments(number);
    std::string chat = "/usr/sbin/chat";
    std::vector<char*> argv{chat.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    struct sigaction sa {};
    sa.sa_handler = Forward;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
    pid_t pid = 0;
    // chat talks to the modem on our standard input and output, which pppd set to the port.
    if (::posix_spawn(&pid, chat.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Notify(channel, "chat 2");
        return 2;
    }
    g_child = pid;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    Notify(channel, "chat " + std::to_string(rc));
    if (rc == 0) {
        Notify(channel, platform::PppStateMessage(platform::DialStep::DeviceConnected));
        // PPP negotiation, the authentication phase, starts as soon as the script ends.
        Notify(channel, platform::PppStateMessage(platform::DialStep::Authenticate));
    }
    return rc;
}

int IpUp(int argc, char** argv) {
    const std::string channel = Env("ZR5KA_NOTIFY");
    if (platform::IsNotifyName(channel)) {
        if (argc > 1) Notify(channel, std::string("ifname ") + argv[1]);
        Notify(channel, platform::PppStateMessage(platform::DialStep::Connected));
    }
    // The system's own ip-up (name servers of usepeerdns, ip-up.d) still runs.
    static char systemIpUp[] = "/etc/ppp/ip-up";
    if (::access(systemIpUp, X_OK) == 0) {
        argv[0] = systemIpUp;
        ::execve(systemIpUp, argv, environ);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* base = std::strrchr(argv[0], '/');
    base = base ? base + 1 : argv[0];
    if (std::strcmp(base, "ip-up") == 0) return IpUp(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "connect") == 0) return Connect();
    return 2;
}
