#pragma once
// Messages the main window takes from other threads and other programs, with their values.
#include <cstdint>

inline constexpr std::uint32_t WM_APP = 0x8000;
inline constexpr std::uint32_t WM_TRAYNOTIFY = WM_APP + 0x64;
inline constexpr std::uint32_t WM_CONNECTION_EVENT = WM_APP + 0x65;
inline constexpr std::uint32_t WM_STATUS_REFRESH = WM_APP + 0x66;
inline constexpr std::uint32_t WM_CARD_PRESENCE = WM_APP + 0x67;

inline constexpr std::int64_t WM_LBUTTONUP = 0x0202;
inline constexpr std::int64_t WM_RBUTTONUP = 0x0205;

inline constexpr int kTrayIconId = 1;

// The window class of the main window, string 102; the session channel is named after it.
inline constexpr const char* kMainWindowClass = "VOLANTE ZR5KA Utility";
