#pragma once
// Events that threads wait on, on eventfd, and a wait for the first of several.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <optional>

#include "platform/base/UniqueFd.h"

namespace platform {

inline constexpr int kInfinite = -1;

class Event {
public:
    enum class ResetMode { Auto, Manual };
    explicit Event(ResetMode mode = ResetMode::Auto, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Valid() const { return fd_.valid(); }
    void Set();
    void Reset();
    // True when signalled within timeoutMs (kInfinite: no bound). An auto-reset event is
    // consumed by the wait that sees it.
    bool Wait(int timeoutMs);
    int fd() const { return fd_.get(); }
    ResetMode mode() const { return mode_; }
    // Consumes an auto-reset signal; true when this call took it (or the event is manual and set).
    bool TryAcquire();

private:
    UniqueFd fd_;
    ResetMode mode_;
};

// How a wait for one of several events ended.
struct WaitOutcome {
    enum class End { Signalled, TimedOut, Failed };
    End end = End::Failed;
    std::size_t index = 0;  // when signalled: the event's place in the list

    // The event at place i was the one signalled.
    bool Is(std::size_t i) const { return end == End::Signalled && index == i; }
    bool TimedOut() const { return end == End::TimedOut; }
};

// Waits until one of the events is signalled: the lowest signalled place (consuming the signal
// when auto-reset), the time-out after timeoutMs, or the failure of the wait itself.
[[nodiscard]] WaitOutcome WaitAny(std::initializer_list<Event*> events, int timeoutMs);
[[nodiscard]] WaitOutcome WaitAny(Event* const* events, std::size_t count, int timeoutMs);

// A queue guarded by its own mutex; handing items between threads moves their ownership.
template <class T>
class LockedQueue {
public:
    void Push(T item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::optional<T> Pop() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    std::size_t Size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace platform
