#pragma once
// The card's members of the main window, kept by the card controller and card preparation.
#include <array>
#include <cstdint>
#include <string>

#include "windows/rules/CardState.h"

struct MainWindowState {
    std::int32_t m_state = NoCard;
    std::int32_t m_stateBeforeConnection = CardError;
    bool m_bPinLockOn = false;
    bool m_bDialupUsable = true;
    int m_antennaLevel = -1;
    bool m_bDialupSettingsOpen = false;
    // A PIN check or PIN change command runs (sleep is blocked meanwhile).
    bool m_bPinCommandRunning = false;
    // Between logind's start of sleep and its end: the port closed, the open-port state kept.
    bool m_bSuspending = false;
    bool m_bResumePending = false;
    std::int32_t m_stateAtSuspend = NoCard;
    // A card arrived while suspended; it is brought up after resume.
    bool m_bArrivalWhileSuspended = false;
    std::array<std::string, 10> m_entryNames;
};
