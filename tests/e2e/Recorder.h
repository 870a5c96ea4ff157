#pragma once
// Collects what another thread tells a test (a dial's progress, the monitor's changes), in order.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ppp/Ras.h"
#include "RasResultPrint.h"

template <class T>
class Recorder {
public:
    void Add(const T& item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(item);
        cv_.notify_all();
    }
    // Adds what it is given; valid while the recorder lives.
    std::function<void(const T&)> Sink() {
        return [this](const T& item) { Add(item); };
    }
    // Waits (generously) until `done` holds for the items so far.
    bool WaitFor(const std::function<bool(const std::vector<T>&)>& done, int seconds = 90) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(seconds), [&] { return done(items_); });
    }
    std::vector<T> Items() {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<T> items_;
};

// A dial's progress, as the dialing layer tells it.
class DialRecorder : public Recorder<platform::DialEvent> {
public:
    platform::DialWatch Watch() { return {Sink(), {}}; }
};
