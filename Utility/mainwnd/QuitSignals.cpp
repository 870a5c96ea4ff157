#include "mainwnd/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_writeEnd = -1;

void OnQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(g_writeEnd, &byte, 1);
    errno = saved;
}
}  // namespace

QuitSignals::QuitSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_writeEnd = pipe_[1];
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnSignal(); });
}

QuitSignals::~QuitSignals() {
    if (pipe_[0] < 0) return;
    for (int sig : kSignals) ::signal(sig, SIG_DFL);
    notifier_.reset();
    g_writeEnd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::OnSignal() {
    char buf[16];
    while (::read(pipe_[0], buf, sizeof buf) > 0) {
    }
    requested_ = true;
    // Ends every running event loop, a modal dialog's as well as the main one; also during
    // start-up, before the main loop runs (quit() would do nothing then).
    QCoreApplication::exit(0);
}
