#pragma once
// When the tray icon cannot be added because no tray is there, the tray may still be starting (a
// panel that comes up after the utility at log-on): the add is tried again a second later, three
// attempts in all. Meanwhile the window stays shown, so nothing is ever put away without an icon.

inline constexpr int kTrayAddAttempts = 3;
inline constexpr int kTrayAddRetryMs = 1000;

enum class TrayAddStep { Added, RetryLater, GiveUp };

// attempt counts from 1; trayAvailable is what the desktop said for that attempt.
TrayAddStep NextTrayAddStep(int attempt, bool trayAvailable);
