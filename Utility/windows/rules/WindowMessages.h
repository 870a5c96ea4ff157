#pragma once
// Messages the main window takes from other threads and other programs, with their values. Those
// that come from other programs are the session channel's (platform/SessionMessages.h).
#include <cstdint>

#include "platform/process/SessionMessages.h"

inline constexpr std::uint32_t WM_CONNECTION_EVENT = WM_APP + 0x65;
inline constexpr std::uint32_t WM_STATUS_REFRESH = WM_APP + 0x66;

inline constexpr std::int64_t WM_LBUTTONUP = 0x0202;
inline constexpr std::int64_t WM_RBUTTONUP = 0x0205;

inline constexpr int kTrayIconId = 1;
