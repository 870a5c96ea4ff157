#pragma once
// The messages other programs send the running utility through the session channel, and the
// window class the channel is named after. A second copy sends the tray message, zr5ka-cli the
// card-presence message.
#include <cstdint>

inline constexpr std::uint32_t WM_APP = 0x8000;
inline constexpr std::uint32_t WM_TRAYNOTIFY = WM_APP + 0x64;
inline constexpr std::uint32_t WM_CARD_PRESENCE = WM_APP + 0x67;

// The tray message's values: wParam the icon's id, lParam the mouse message (a second copy sends
// a left button's release, which brings the first copy's window back).
inline constexpr int kTrayIconId = 1;
inline constexpr std::int64_t WM_LBUTTONUP = 0x0202;
inline constexpr std::int64_t WM_RBUTTONUP = 0x0205;

// The window class of the main window, string 102; the session channel is named after it.
inline constexpr const char* kMainWindowClass = "VOLANTE ZR5KA Utility";
