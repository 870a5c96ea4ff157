#pragma once
// A window's message queue as the layers below the windows see it. Post never blocks; the
// receiver handles the message later on its own thread.
#include <cstdint>

namespace platform {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// The number of the dial progress message ("RasDialEvent"): wParam the dial state, lParam the
// error number (0 none).
inline constexpr unsigned kRasDialEventMessage = 0xC000;

}  // namespace platform
