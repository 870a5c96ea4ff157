#include "windows/main/CardCommands.h"

#include "cardlink/CCardModem.h"
#include "cardlink/CardDetection.h"
#include "res/StringIds.h"
#include "windows/main/CardController.h"
#include "windows/main/CardView.h"
#include "windows/rules/CardInfo.h"
#include "windows/rules/MessageStyle.h"

CardCommands::CardCommands(CardController& card, cardlink::CCardModem& modem, CardView& view,
                           const CUtilityConfig& config)
    : card_(card), modem_(modem), view_(view), config_(config) {}

template <class Work>
void CardCommands::AsPinCommand(Work work) {
    card_.SetPinCommandRunning(true);
    card_.RunCardCommand(work);
    card_.SetPinCommandRunning(false);
}

void CardCommands::PinLock() {
    AsPinCommand([this] {
        bool changed = false;
        if (view_.RunPinLockDialog(changed) != IDOK) return;
        // A card taken out meanwhile is brought up afresh when it comes back.
        if (card_.State().m_state == NoCard) return;
        if (!changed) {
            card_.SetPinLockOn(false);
            card_.EnterPinBlocked();
            return;
        }
        const auto lock = modem_.GetPinLockState();
        if (!lock) {
            view_.ShowCommError();
            return;
        }
        card_.SetPinLockOn(lock.value() == cardlink::PinLock::On);
        card_.UpdateControls();
    });
}

void CardCommands::PinChange() {
    AsPinCommand([this] {
        if (!card_.State().m_bPinLockOn) {
            view_.ShowMessage(IDS_PIN_CHANGE_REFUSED_CAPTION, IDS_PIN_CHANGE_REFUSED_TEXT,
                              mb::kIconWarning);
            return;
        }
        bool changed = false;
        if (view_.RunPinChangeDialog(changed) == IDOK && !changed &&
            card_.State().m_state != NoCard)
            card_.EnterPinBlocked();
    });
}

void CardCommands::CardInfo() {
    ::CardInfo info;
    bool read = false;
    // The port stays open while the signal display runs, also when a query failed: the display
    // goes on using it.
    if (!card_.RunCardCommand([&] { read = ReadCardInfo(modem_, info).has_value(); })) return;
    if (!read) {
        view_.ShowCommError();
        return;
    }
    view_.ShowCardInfo(info);
}

bool CardCommands::PrepareDialupSettings() {
    bool agree = false;
    const bool ready = card_.RunCardCommand([&] {
        agree = card_.CheckApnSync();
        card_.SetDialupUsable(agree);
        card_.UpdateControls();
    });
    return ready && agree;
}

void CardCommands::Remove() {
    if (card_.State().m_state == SignalWatch) card_.StopSignalWatch();
    card_.ClosePort();
    const EjectResult rc = EjectCard(config_.AcceptOtherModems != 0);
    view_.Activate();
    if (rc == EjectResult::Ejected)
        view_.ShowMessage(IDS_REMOVE_CARD_CAPTION, IDS_REMOVE_CARD_TEXT, mb::kIconInformation);
    else
        view_.ShowMessage(IDS_REMOVE_FAILED_CAPTION, IDS_REMOVE_FAILED_TEXT, mb::kIconWarning);
}
