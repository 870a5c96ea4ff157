#pragma once
// What card preparation needs of the main window: what it asks the user (its messages and
// dialogs), and what it tells the card's owner (the state to show, the entries to show again).
#include <array>
#include <cstdint>
#include <string>

class CardPrompts {
public:
    virtual ~CardPrompts() = default;
    // Brings the main window to the front before a box or dialog the utility opens by itself.
    virtual void BringToFront() = 0;
    // A message box owned by the main window (string ids, style flags of mb::).
    virtual int ShowMessage(int captionId, int textId, unsigned style) = 0;
    virtual void ShowCommError() = 0;
    // Modal dialogs; they return IDOK or IDCANCEL.
    virtual int RunPinDialog(int remaining, std::string& pin) = 0;
    virtual int RunPukDialog(int remaining, std::string& puk, std::string& newPin) = 0;
    virtual int RunSyncApnDialog(std::array<std::string, 10>& cardApns) = 0;
};

class ICardPreparationHost {
public:
    virtual ~ICardPreparationHost() = default;
    virtual void UpdateControls() = 0;
    virtual void RefillEntryCombo(int slot) = 0;
    // CardDtctRising: raise the window and bring it back from the tray or from minimised.
    virtual void RaiseAndRestore() = 0;
};
