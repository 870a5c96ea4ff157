#pragma once
// The numbers of what the main window takes from other programs (the session channel's messages,
// platform/SessionMessages.h, and the tray's mouse messages in them). What other threads of the
// utility tell the window comes as typed queued calls, with no number.
#include <cstdint>

#include "platform/process/SessionMessages.h"

inline constexpr std::int64_t WM_LBUTTONUP = 0x0202;
inline constexpr std::int64_t WM_RBUTTONUP = 0x0205;

inline constexpr int kTrayIconId = 1;
