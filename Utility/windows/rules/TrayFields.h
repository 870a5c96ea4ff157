#pragma once
// The fields of the tray icon's data block that other parts of the window change, and the flags
// that say which of them a modify call sends (the values are the system's own).
#include <cstddef>

#include "windows/rules/StatusTip.h"       // kTrayTipBytes, kBalloonTextBytes
#include "platform/process/SessionMessages.h"  // kTrayIconId, WM_LBUTTONUP, WM_RBUTTONUP

inline constexpr unsigned kTrayIconField = 0x02;  // NIF_ICON
inline constexpr unsigned kTrayTipField = 0x04;   // NIF_TIP
inline constexpr unsigned kTrayInfoField = 0x10;  // NIF_INFO

// The balloon title's buffer holds 63 bytes and the terminating zero.
inline constexpr std::size_t kBalloonTitleBytes = 63;
