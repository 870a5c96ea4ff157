#include "windows/rules/ControlEnabling.h"

ControlEnabling ComputeControlEnabling(std::int32_t state, bool dialupUsable, bool pinLockOn) {
    ControlEnabling e;
    e.entryTextShown = true;
    switch (GroupOf(state)) {
        case StateGroup::A_NoCard:
            break;
        case StateGroup::B_Usable:
            e.connectButton = e.connectionLabel = e.comboShown = dialupUsable;
            e.entryTextShown = !dialupUsable;
            e.removeButton = e.signalButton = true;
            e.menuSignal = e.menuRemove = e.menuDialupSettings = e.menuPinOnOff = true;
            e.menuCardInfo = true;
            e.menuConnect = dialupUsable;
            e.menuChangePin = pinLockOn;
            e.traySignal = e.trayRemove = true;
            e.trayConnect = dialupUsable;
            break;
        case StateGroup::C_UsimProblem:
            e.removeButton = e.menuRemove = e.trayRemove = true;
            // A code the user cancelled is asked for again from the menu, not only by the
            // card's next arrival.
            e.menuEnterCode = state == PinNotEntered || state == PukNotEntered;
            break;
        case StateGroup::D_Connected:
            e.connectButton = e.connectionLabel = e.statusLabels = true;
            e.keepStatusTexts = e.refillCombo = true;
            e.menuConnect = e.menuDialupStatus = true;
            e.trayConnect = e.trayDialupStatus = true;
            break;
    }
    return e;
}

std::array<MenuItemEnabling, 9> MainMenuEnabling(const ControlEnabling& e) {
    return {{{32785, e.menuSignal},
             {32788, e.menuConnect},
             {32787, e.menuRemove},
             {32791, e.menuDialupSettings},
             {32792, e.menuPinOnOff},
             {32793, e.menuChangePin},
             {32794, e.menuDialupStatus},
             {32797, e.menuCardInfo},
             {32786, e.menuEnterCode}}};
}

std::array<MenuItemEnabling, 4> TrayMenuEnabling(const ControlEnabling& e) {
    return {{{32805, e.traySignal},
             {32806, e.trayConnect},
             {32807, e.trayRemove},
             {32808, e.trayDialupStatus}}};
}
