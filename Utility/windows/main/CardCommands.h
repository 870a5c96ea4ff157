#pragma once
// The card's commands of the menus: PIN check on and off, PIN change, card information and the
// dial-up settings' check of the card (each in the card-command frame), and the remove (eject)
// command.
#include "common/UtilityConfig.h"

namespace cardlink {
class CCardModem;
}
class CardController;
class CardView;

class CardCommands {
public:
    CardCommands(CardController& card, cardlink::CCardModem& modem, CardView& view,
                 const CUtilityConfig& config);

    // 32792: the PIN check on or off (CCfgPinAuthDlg), the lock state read again afterwards.
    void PinLock();
    // 32793: the PIN changed (CCfgPinChangeDlg); refused while the PIN check is off.
    void PinChange();
    // 32797: the card's number and version (CHelpCardInfoDlg).
    void CardInfo();
    // 32791, before its sheet: the card brought up and the card's contexts checked against the
    // entries (the synchronisation dialog when they differ). True when the sheet may open.
    bool PrepareDialupSettings();
    // 32787 and 32807: the display stopped, the port closed, the card ejected and the outcome said.
    void Remove();

private:
    // Both PIN commands hold sleep off while they run.
    template <class Work>
    void AsPinCommand(Work work);

    CardController& card_;
    cardlink::CCardModem& modem_;
    CardView& view_;
    const CUtilityConfig& config_;
};
