#include "windows/main/TrayController.h"

#include "windows/main/CTrayIcon.h"
#include "windows/main/TrayPlace.h"
#include "windows/rules/CardState.h"

TrayController::TrayController(CTrayIcon& icon, TrayPlace& place) : icon_(icon), place_(place) {
    connect(&icon_, &CTrayIcon::leftClicked, this, [this] { RestoreFromTray(true); });
}

void TrayController::MinimiseToTray(bool animate) {
    place_.MinimiseToTray(animate);
    shown_ = place_.IsWindowShown();
}

void TrayController::RestoreFromTray(bool animate) {
    place_.RestoreFromTray(animate);
    shown_ = true;
    Q_EMIT placed(true);
}

void TrayController::RestoreIfAway() {
    if (!shown_ || place_.IsMinimised()) RestoreFromTray(true);
}

void TrayController::OnPutAway() {
    shown_ = false;
    Q_EMIT placed(false);
}

void TrayController::ShowCardState(std::int32_t state, int signalLevel) {
    if (shown_) return;
    icon_.ResetTipField();
    icon_.ModifyStateIcon(StateTrayIconId(state, signalLevel));
}

void TrayController::ShowRegistration(cardlink::Registration registration) {
    const bool atDefault = icon_.TipField() == icon_.DefaultTip();
    icon_.SetDefaultTipLine(registration);
    // A connection's tip stays; the default one shows the new line at once.
    if (atDefault) icon_.ModifyDefaultTip();
}

void TrayController::OnTrayNotify(std::int64_t iconId, std::int64_t mouseMessage) {
    icon_.HandleTrayNotify(iconId, mouseMessage);
}
