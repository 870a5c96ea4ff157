#include "platform/process/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

void OnQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // full pipe: one is enough
    errno = saved;
}

}  // namespace

int WatchQuitSignals() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        if (::sigaction(sig, &sa, nullptr) != 0) {
            UnwatchQuitSignals();
            return -1;
        }
    return g_pipe[0];
}

bool TakeQuitSignals(int fd) {
    bool any = false;
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) any = true;
    return any;
}

void UnwatchQuitSignals() {
    for (int sig : kSignals) ::signal(sig, SIG_DFL);
}

}  // namespace platform
