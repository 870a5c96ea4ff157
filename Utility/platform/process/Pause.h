#pragma once
// How the calling thread waits a moment (a retry's pause, a card that is still busy). A worker
// or a program without windows sleeps; the windows' thread must keep its windows painted and its
// timers and queued calls going, so the windows install their own wait for that thread
// (PauseInstaller). Code below the windows pauses only through PauseFor.
#include <chrono>
#include <functional>

namespace platform {

using PauseFunction = std::function<void(std::chrono::milliseconds)>;

// Waits `duration` the way this thread was given (by default a sleep).
void PauseFor(std::chrono::milliseconds duration);

// Installs `pause` for the constructing thread while it lives; the one before comes back after.
class PauseInstaller {
public:
    explicit PauseInstaller(PauseFunction pause);
    ~PauseInstaller();
    PauseInstaller(const PauseInstaller&) = delete;
    PauseInstaller& operator=(const PauseInstaller&) = delete;

private:
    PauseFunction previous_;
};

}  // namespace platform
