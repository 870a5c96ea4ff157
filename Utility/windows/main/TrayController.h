#pragma once
// The tray: whether the main window is put away there, the state icon and tips it shows
// meanwhile, the way there and back, and the tray notifications of a second copy. It has no
// window: CTrayIcon shows the icon, a TrayPlace moves the window.
#include <QObject>

#include "cardlink/CardAnswers.h"
#include <cstdint>

class CTrayIcon;
class TrayPlace;

class TrayController : public QObject {
    Q_OBJECT
public:
    TrayController(CTrayIcon& icon, TrayPlace& place);

    // False exactly while the window is put away in the tray.
    bool WindowShown() const { return shown_; }
    CTrayIcon& Icon() { return icon_; }

    void MinimiseToTray(bool animate);
    void RestoreFromTray(bool animate);
    // A card came up (CardDtctRising): the window comes back if it is in the tray or minimised.
    void RestoreIfAway();
    // The window went to the tray, on any path (also a tray that turned up late).
    void OnPutAway();
    // The state's icon while the window is in the tray (its tip back to the product name).
    void ShowCardState(std::int32_t state, int signalLevel);
    // The registration read last: the second line of the tip outside a connection.
    void ShowRegistration(cardlink::Registration registration);
    // A tray notification from another program: wParam the icon id, lParam the mouse message.
    void OnTrayNotify(std::int64_t iconId, std::int64_t mouseMessage);

Q_SIGNALS:
    // The window was shown or put away (also when it already was): its state is shown again.
    void placed(bool shown);

private:
    CTrayIcon& icon_;
    TrayPlace& place_;
    bool shown_ = true;
};
