#pragma once
// Which controls and menu items of the main window are usable in each card state.
#include <array>
#include <cstdint>

#include "windows/rules/CardState.h"

struct ControlEnabling {
    // Buttons and labels of the main window.
    bool connectButton = false;
    bool removeButton = false;
    bool signalButton = false;
    bool connectionLabel = false;
    bool statusLabels = false;
    bool keepStatusTexts = false;  // the status texts keep their texts (else emptied)
    bool entryTextShown = false;
    bool comboShown = false;   // the entry combo shown and enabled
    bool refillCombo = false;  // refill the entry combo with EntryIndex preselected
    // Main menu items.
    bool menuSignal = false;
    bool menuConnect = false;
    bool menuRemove = false;
    bool menuDialupSettings = false;
    bool menuPinOnOff = false;
    bool menuChangePin = false;
    bool menuDialupStatus = false;
    bool menuCardInfo = false;
    bool menuEnterCode = false;  // the PIN or PUK dialog again, while the USIM waits for it
    // Tray menu items.
    bool traySignal = false;
    bool trayConnect = false;
    bool trayRemove = false;
    bool trayDialupStatus = false;
};

ControlEnabling ComputeControlEnabling(std::int32_t state, bool dialupUsable, bool pinLockOn);

// The menu items the enabling sets, by command id: of the main menu (161) and the tray menu (169).
struct MenuItemEnabling {
    int command;
    bool enabled;
};
std::array<MenuItemEnabling, 9> MainMenuEnabling(const ControlEnabling& e);
std::array<MenuItemEnabling, 4> TrayMenuEnabling(const ControlEnabling& e);

// Commands that are never grayed: exit, utility settings, history, totals, version, help and the
// tray's restore item.
inline constexpr int kNeverGrayedCommands[] = {32789, 32790, 32795, 32796, 32801, 32802, 32809};
