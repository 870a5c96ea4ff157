#pragma once
// The main window's card members, shared by the window and by card preparation.
#include <array>
#include <cstdint>
#include <string>

#include "mainwnd/CardState.h"

struct MainWindowState {
    std::int32_t m_state = NoCard;
    std::int32_t m_stateBeforeConnection = CardError;
    bool m_bPinLockOn = false;
    bool m_bDialupUsable = true;
    int m_antennaLevel = -1;
    bool m_bWindowShown = true;
    bool m_bDialupSettingsOpen = false;
    std::array<std::string, 10> m_entryNames;
};
