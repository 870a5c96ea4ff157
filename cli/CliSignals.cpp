#include "CliSignals.h"

#include <csignal>

namespace {
platform::Event* g_interrupt = nullptr;

void OnSignal(int) {
    // Event::Set is a write(2) to an eventfd: safe in a signal handler.
    if (g_interrupt) g_interrupt->Set();
}
}  // namespace

platform::Event& InterruptEvent() {
    static platform::Event* event = [] {
        auto* e = new platform::Event(platform::Event::ResetMode::Manual);
        g_interrupt = e;
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
        return e;
    }();
    return *event;
}
