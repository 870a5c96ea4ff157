#pragma once
// How the card and the connection reach each other in the main window: the connection
// controller's card side is the card controller, and the card and power controllers' connection
// side is the connection controller. Both controllers are made with it and handed it afterwards.
#include "windows/main/ConnectionCardSide.h"
#include "windows/main/ConnectionSide.h"

class CardController;
class ConnectionController;

class ConnectionSides : public ConnectionCardSide, public ConnectionSide {
public:
    void Join(CardController& card, ConnectionController& connection) {
        card_ = &card;
        connection_ = &connection;
    }

    // ConnectionCardSide
    const MainWindowState& State() const override;
    void SetState(std::int32_t state) override;
    void SetStateBeforeConnection(std::int32_t state) override;
    void SetDialupUsable(bool usable) override;
    void SetAntennaLevel(int level) override;
    bool InitialiseCard() override;
    bool CheckApnSync() override;
    void ClosePort() override;
    [[nodiscard]] cardlink::CardOutcome<int> ReadSignalLevel() override;
    cardlink::Registration ReadRegistration() override;
    void ToggleSignalWatch() override;
    void UpdateControls() override;
    void RefreshStateDisplay(bool poll) override;
    void RefillEntryCombo(int slot) override;
    bool TakeCardGoneWhileConnected() override;

    // ConnectionSide
    void OnCardGoneWhileConnected() override { cardGoneWhileConnected_ = true; }
    void EndSession() override;
    void CloseForQuit() override;

private:
    CardController* card_ = nullptr;
    ConnectionController* connection_ = nullptr;
    // The card was removed while a connection was up or being dialled.
    bool cardGoneWhileConnected_ = false;
};
