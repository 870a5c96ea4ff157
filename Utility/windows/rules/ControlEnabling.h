#pragma once
// Which controls and menu items of the main window are usable in each card state.
#include <array>
#include <cstdint>

#include "windows/rules/CardState.h"

struct ControlEnabling {
    // Buttons and labels of the main window.
    bool connectButton = false;    // 1018
    bool removeButton = false;     // 1019
    bool signalButton = false;     // 1038
    bool connectionLabel = false;  // 1039
    bool statusLabels = false;     // 1041, 1043
    bool keepStatusTexts = false;  // 1040, 1042, 1044 keep their texts (else emptied)
    bool entryTextShown = false;   // 1040
    bool comboShown = false;       // 1057 shown and enabled
    bool refillCombo = false;      // refill 1057 with EntryIndex preselected
    // Main menu items.
    bool menuSignal = false;          // 32785
    bool menuConnect = false;         // 32788
    bool menuRemove = false;          // 32787
    bool menuDialupSettings = false;  // 32791
    bool menuPinOnOff = false;        // 32792
    bool menuChangePin = false;       // 32793
    bool menuDialupStatus = false;    // 32794
    bool menuCardInfo = false;        // 32797
    // Tray menu items.
    bool traySignal = false;        // 32805
    bool trayConnect = false;       // 32806
    bool trayRemove = false;        // 32807
    bool trayDialupStatus = false;  // 32808
};

ControlEnabling ComputeControlEnabling(std::int32_t state, bool dialupUsable, bool pinLockOn);

// The menu items the enabling sets, by command id: of the main menu (161) and the tray menu (169).
struct MenuItemEnabling {
    int command;
    bool enabled;
};
std::array<MenuItemEnabling, 8> MainMenuEnabling(const ControlEnabling& e);
std::array<MenuItemEnabling, 4> TrayMenuEnabling(const ControlEnabling& e);

// Commands that are never grayed: exit, utility settings, history, totals, version, help and the
// tray's restore item.
inline constexpr int kNeverGrayedCommands[] = {32789, 32790, 32795, 32796, 32801, 32802, 32809};
