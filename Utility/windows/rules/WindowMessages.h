#pragma once
// Messages the main window takes from the connection monitor and the dial, with their values.
// Those that come from other programs are the session channel's
// (platform/process/SessionMessages.h).
#include <cstdint>

#include "platform/process/SessionMessages.h"

inline constexpr std::uint32_t WM_CONNECTION_EVENT = WM_APP + 0x65;
inline constexpr std::uint32_t WM_STATUS_REFRESH = WM_APP + 0x66;
