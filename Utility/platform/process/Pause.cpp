#include "platform/process/Pause.h"

#include <thread>

namespace platform {

namespace {
thread_local PauseFunction t_pause;
}  // namespace

void PauseFor(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    if (t_pause) {
        t_pause(duration);
        return;
    }
    std::this_thread::sleep_for(duration);
}

PauseInstaller::PauseInstaller(PauseFunction pause) : previous_(std::move(t_pause)) {
    t_pause = std::move(pause);
}

PauseInstaller::~PauseInstaller() {
    t_pause = std::move(previous_);
}

}  // namespace platform
