#pragma once
// The main window's card and connection state, and what it shows for each.
#include <cstdint>

enum CardState : std::int32_t {
    NoCard = 0,
    CardError = 1,
    UsimMissing = 2,
    UsimUnsupported = 3,
    PinNotEntered = 4,
    PukNotEntered = 5,
    UsimLocked = 6,
    UsimFailure = 7,
    Ready = 8,
    SignalWatch = 9,
    OwnConnection = 10,
    ForeignConnection = 11,
};

// The state picture (bitmap resource id) shown in control 1037 while the window is shown.
// In SignalWatch the picture follows the signal level 0-4.
int StatePictureId(std::int32_t state, int signalLevel);

// The 16 x 16 tray icon (icon resource id) shown while the window is in the tray.
int StateTrayIconId(std::int32_t state, int signalLevel);

// The four groups the enabling of controls and menu items is decided by.
enum class StateGroup { A_NoCard, B_Usable, C_UsimProblem, D_Connected };
StateGroup GroupOf(std::int32_t state);
