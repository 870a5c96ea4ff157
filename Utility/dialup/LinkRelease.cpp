#include "dialup/LinkRelease.h"

#include <chrono>

#include "platform/ppp/Ras.h"
#include "platform/process/Pause.h"

namespace {
// A hang-up ends within pppd's terminate handshake and the layer's kill after it.
constexpr auto kReleaseBound = std::chrono::seconds(30);
constexpr auto kLookEvery = std::chrono::milliseconds(5);
}  // namespace

bool HangUpAndRelease(platform::HRasConn conn, platform::Event* stopped) {
    // Whatever it answers, the status below tells when the handle has gone.
    (void)platform::RasHangUp(conn);
    platform::RasConnStatus status;
    const auto deadline = std::chrono::steady_clock::now() + kReleaseBound;
    // The layer tells a handle's end only through its status, as the system's does.
    while (platform::RasGetConnectStatus(conn, status) == platform::RasResult::Success &&
           std::chrono::steady_clock::now() < deadline) {
        if (stopped) {
            if (stopped->Wait(static_cast<int>(kLookEvery.count()))) return false;
        } else {
            platform::PauseFor(kLookEvery);
        }
    }
    return true;
}
