#include "windows/main/ConnectionSides.h"

#include "windows/main/CardController.h"
#include "windows/main/ConnectionController.h"

const MainWindowState& ConnectionSides::State() const {
    return card_->State();
}

void ConnectionSides::SetState(std::int32_t state) {
    card_->SetState(state);
}

void ConnectionSides::SetStateBeforeConnection(std::int32_t state) {
    card_->SetStateBeforeConnection(state);
}

void ConnectionSides::SetDialupUsable(bool usable) {
    card_->SetDialupUsable(usable);
}

void ConnectionSides::SetAntennaLevel(int level) {
    card_->SetAntennaLevel(level);
}

bool ConnectionSides::InitialiseCard() {
    return card_->InitialiseCard();
}

bool ConnectionSides::CheckApnSync() {
    return card_->CheckApnSync();
}

void ConnectionSides::ClosePort() {
    card_->ClosePort();
}

cardlink::CardOutcome<int> ConnectionSides::ReadSignalLevel() {
    return card_->ReadSignalLevel();
}

cardlink::Registration ConnectionSides::ReadRegistration() {
    return card_->ReadRegistration();
}

void ConnectionSides::ToggleSignalWatch() {
    card_->ToggleSignalWatch();
}

void ConnectionSides::UpdateControls() {
    card_->UpdateControls();
}

void ConnectionSides::RefreshStateDisplay(bool poll) {
    card_->RefreshStateDisplay(poll);
}

void ConnectionSides::RefillEntryCombo(int slot) {
    (void)slot;  // the card side shows the current entry, which is this one
    card_->RefillEntryNames();
}

bool ConnectionSides::TakeCardGoneWhileConnected() {
    const bool gone = cardGoneWhileConnected_;
    cardGoneWhileConnected_ = false;
    return gone;
}

void ConnectionSides::EndSession() {
    connection_->EndSession();
}

void ConnectionSides::CloseForQuit() {
    connection_->StopMonitor();
    connection_->RecordEndedConnection();
}
