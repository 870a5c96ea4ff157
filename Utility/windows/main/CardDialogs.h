#pragma once
// The card's questions to the user as the main window asks them: message boxes owned by the
// window, the PIN, PUK and synchronisation dialogs, and the card commands' dialogs.
#include <string>

#include "windows/main/CardView.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;
class QWidget;

class CardDialogs : public CardView {
public:
    CardDialogs(QWidget& window, cardlink::CCardModem& modem, CDialupManager& dialup,
                const std::string& portName);
    ~CardDialogs() override;

    // Until the window is initialised it is brought to no front and owns no box; from then on
    // the process's other windows bring it to the front through this, too (BringToFront.h).
    void SetWindowReady();

    void BringToFront() override;
    void Activate() override;
    int ShowMessage(int captionId, int textId, unsigned style) override;
    void ShowCommError() override;
    int RunPinDialog(int remaining, std::string& pin) override;
    int RunPukDialog(int remaining, std::string& puk, std::string& newPin) override;
    int RunSyncApnDialog(std::array<std::string, 10>& cardApns) override;
    int RunPinLockDialog(bool& changed) override;
    int RunPinChangeDialog(bool& changed) override;
    void ShowCardInfo(const CardInfo& info) override;

private:
    QWidget& window_;
    cardlink::CCardModem& modem_;
    CDialupManager& dialup_;
    const std::string& portName_;
    bool windowReady_ = false;
};
