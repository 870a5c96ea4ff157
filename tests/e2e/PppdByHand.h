#pragma once
// Another program's pppd over a port: its own chat and credentials, no hooks of ours.
#include <fcntl.h>
#include <unistd.h>

#include <string>

inline pid_t StartPppdByHand(const std::string& port, const std::string& user,
                             const std::string& password) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        const std::string chat = "/usr/sbin/chat -t 20 '' AT OK 'ATD*99***1#' CONNECT '\\c'";
        ::execl("/usr/sbin/pppd", "pppd", port.c_str(), "115200", "nodetach", "noauth",
                "noipdefault", "nodefaultroute", "connect", chat.c_str(), "user", user.c_str(),
                "password", password.c_str(), nullptr);
        ::_exit(127);
    }
    return pid;
}
