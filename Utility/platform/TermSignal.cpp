/*
 * Turns SIGTERM into a readable byte on the pipe in g_pipe. WatchTermSignal makes the pipe before
 * it installs OnTerm, which writes to it, and returns the same read end on later calls.
 */
#include "platform/TermSignal.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int g_pipe[2] = {-1, -1};

void OnTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // full pipe: one is enough
}

}  // namespace

int WatchTermSignal() {
    if (g_pipe[0] >= 0) return g_pipe[0];
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &sa, nullptr) != 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    return g_pipe[0];
}

void TakeTermSignal(int fd) {
    char buf[64];
    // The loop ends when the empty pipe makes the non-blocking read return -1; a blocking
    // descriptor would hang here.
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

}  // namespace platform
