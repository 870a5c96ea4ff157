#pragma once
// What the connection controller needs of the card side: bringing the card up and checking its
// contexts before a dial, the port, the signal level and display, the window's controls and
// state display, the entry combo, and the card's state, which a connection moves through its
// own states (OwnConnection, ForeignConnection and back). The card controller keeps that state;
// the main window's connection sides (ConnectionSides.h) hand these calls to it.
#include <cstdint>

#include "cardlink/CardAnswers.h"
#include "cardlink/CardError.h"
#include "windows/rules/MainWindowState.h"

class ConnectionCardSide {
public:
    virtual ~ConnectionCardSide() = default;

    virtual const MainWindowState& State() const = 0;
    virtual void SetState(std::int32_t state) = 0;
    virtual void SetStateBeforeConnection(std::int32_t state) = 0;
    virtual void SetDialupUsable(bool usable) = 0;
    virtual void SetAntennaLevel(int level) = 0;

    virtual bool InitialiseCard() = 0;
    virtual bool CheckApnSync() = 0;
    virtual void ClosePort() = 0;
    // The level (0 to 3), or the card's error.
    [[nodiscard]] virtual cardlink::CardOutcome<int> ReadSignalLevel() = 0;
    // The network registration now (Unknown when the card does not say), shown as it is read.
    virtual cardlink::Registration ReadRegistration() = 0;
    // Stops a running signal display (it closes the port).
    virtual void ToggleSignalWatch() = 0;
    virtual void UpdateControls() = 0;
    virtual void RefreshStateDisplay(bool poll) = 0;
    virtual void RefillEntryCombo(int slot) = 0;
    // Whether the card was removed while a connection was up or being dialled (once).
    virtual bool TakeCardGoneWhileConnected() = 0;
};

// The state a connection's end leaves: no card if it went meanwhile, else Ready after the
// utility's own connection and the state before another program's.
inline std::int32_t TakeStateAfterConnection(ConnectionCardSide& card) {
    if (card.TakeCardGoneWhileConnected()) return NoCard;
    const MainWindowState& s = card.State();
    return s.m_state == OwnConnection ? Ready : s.m_stateBeforeConnection;
}
