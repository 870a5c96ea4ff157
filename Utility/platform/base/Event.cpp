#include "platform/base/Event.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace platform {

Event::Event(ResetMode mode, bool initiallySet)
    : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), mode_(mode) {
    if (initiallySet) Set();
}

Event::~Event() = default;

void Event::Set() {
    const std::uint64_t one = 1;
    // The counter only grows; a second Set before a wait leaves one signal, as an event does.
    while (::write(fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void Event::Reset() {
    std::uint64_t value;
    while (::read(fd_.get(), &value, sizeof value) < 0 && errno == EINTR) {
    }
}

bool Event::TryAcquire() {
    if (mode_ == ResetMode::Manual) {
        pollfd p{fd_.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
    }
    std::uint64_t value;
    for (;;) {
        if (::read(fd_.get(), &value, sizeof value) == sizeof value) return true;
        if (errno != EINTR) return false;
    }
}

bool Event::Wait(int timeoutMs) {
    Event* self = this;
    return WaitAny(&self, 1, timeoutMs).Is(0);
}

WaitOutcome WaitAny(std::initializer_list<Event*> events, int timeoutMs) {
    return WaitAny(events.begin(), events.size(), timeoutMs);
}

WaitOutcome WaitAny(Event* const* events, std::size_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::vector<pollfd> fds(count);
    for (;;) {
        for (std::size_t i = 0; i < count; ++i) fds[i] = {events[i]->fd(), POLLIN, 0};
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() < 0 ? 0 : static_cast<int>(left.count());
        }
        int n = ::poll(fds.data(), fds.size(), wait);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {WaitOutcome::End::Failed};
        }
        if (n == 0) return {WaitOutcome::End::TimedOut};
        for (std::size_t i = 0; i < count; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            // Another waiter may have taken an auto-reset signal first; then wait again.
            if (events[i]->TryAcquire()) return {WaitOutcome::End::Signalled, i};
        }
    }
}

}  // namespace platform
