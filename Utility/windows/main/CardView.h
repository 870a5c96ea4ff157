#pragma once
// What the card's controllers ask of the user: card preparation's messages and dialogs, and
// those of the card commands. The main window's CardDialogs give the real ones; a test gives
// its own answers.
#include "windows/rules/CardPreparationHost.h"

struct CardInfo;

class CardView : public CardPrompts {
public:
    // Gives the main window the keyboard focus (after the eject, before its message).
    virtual void Activate() = 0;
    // The card commands' dialogs, which talk to the card themselves. IDOK when the card took
    // the change (changed) or the PIN ended up blocked (not changed); IDCANCEL otherwise.
    virtual int RunPinLockDialog(bool& changed) = 0;
    virtual int RunPinChangeDialog(bool& changed) = 0;
    virtual void ShowCardInfo(const CardInfo& info) = 0;
};
