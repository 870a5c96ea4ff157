#include "windows/main/CTrayIcon.h"

#include "windows/rules/RoamingRules.h"

#include <QCursor>
#include <QMenu>

#include "common/TextCut.h"
#include "windows/rules/StatusTip.h"
#include "windows/rules/TrayFields.h"
#include "windows/kit/ResImages.h"

namespace {

// The balloon asks for 3 ms, which the desktop raises to its minimum display time; ten seconds
// is the shortest time a balloon stays on the system the utility comes from.
constexpr int kBalloonShownMs = 10000;

constexpr int kConnectedIcon = 140;
constexpr int kReadyIcon = 142;
constexpr const char* kConnectedBalloonTitle = "接続完了";

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

CTrayIcon::CTrayIcon(IconLoader loader, std::string defaultTip, QObject* parent)
    : QObject(parent),
      loader_(std::move(loader)),
      defaultTip_(CutUtf8(defaultTip, kTrayTipBytes)),
      firstTipLine_(defaultTip_) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &CTrayIcon::OnActivated);
    connect(&hostWatch_, &CTrayHostWatch::trayGone, this, &CTrayIcon::OnTrayGone);
    Fill();
}

CTrayIcon::~CTrayIcon() {
    Delete();
}

bool CTrayIcon::TrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayIcon::Fill() {
    iconId_ = IDR_MAINFRAME;
    tip_ = defaultTip_;
    balloonTitle_.clear();
    balloonText_.clear();
}

void CTrayIcon::SetIconField(int iconResourceId) {
    iconId_ = iconResourceId;
}

void CTrayIcon::SetTipField(std::string_view text) {
    tip_ = CutUtf8(text, kTrayTipBytes);
}

void CTrayIcon::SetDefaultTipLine(std::optional<cardlink::Registration> registration) {
    defaultTip_ = TrayTipWithRegistration(firstTipLine_, registration);
}

void CTrayIcon::ResetTipField() {
    tip_ = defaultTip_;
}

void CTrayIcon::SetBalloonFields(std::string_view title, std::string_view text) {
    balloonTitle_ = CutUtf8(title, kBalloonTitleBytes);
    balloonText_ = CutUtf8(text, kBalloonTextBytes);
}

bool CTrayIcon::Add() {
    if (added_) {
        Modify(kTrayIconField | kTrayTipField);
        return true;
    }
    if (!TrayAvailable()) return false;
    icon_.setIcon(loader_(iconId_));
    icon_.setToolTip(Q(tip_));
    icon_.show();
    added_ = true;
    hostWatch_.Watch();
    if (!balloonTitle_.empty() || !balloonText_.empty()) Modify(kTrayInfoField);
    return true;
}

void CTrayIcon::Modify(unsigned flags) {
    if (!added_) return;
    if (flags & kTrayIconField) icon_.setIcon(loader_(iconId_));
    if (flags & kTrayTipField) icon_.setToolTip(Q(tip_));
    // Both texts empty: the desktop's balloon goes away.
    if (flags & kTrayInfoField)
        icon_.showMessage(Q(balloonTitle_), Q(balloonText_), QSystemTrayIcon::Information,
                          kBalloonShownMs);
}

void CTrayIcon::Delete() {
    if (!added_) return;
    hostWatch_.Stop();
    if (menu_) menu_->hide();
    icon_.hide();
    added_ = false;
}

void CTrayIcon::OnTrayGone() {
    if (!added_) return;
    Delete();
    Q_EMIT trayGone();
}

void CTrayIcon::ModifyStateIcon(int iconResourceId) {
    SetIconField(iconResourceId);
    ResetTipField();
    Modify(kTrayIconField);
}

void CTrayIcon::ModifyConnected(const std::string& entryName) {
    SetIconField(kConnectedIcon);
    SetBalloonFields(kConnectedBalloonTitle, BuildConnectedBalloonText(entryName));
    Modify(kTrayIconField | kTrayInfoField);
}

void CTrayIcon::ModifyConnectionTip(std::string_view tip) {
    SetTipField(tip);
    Modify(kTrayTipField);
}

void CTrayIcon::ModifyDefaultTip() {
    ResetTipField();
    Modify(kTrayTipField);
}

void CTrayIcon::ModifyConnectionEnded() {
    SetBalloonFields("", "");
    Modify(kTrayInfoField);
    SetIconField(kReadyIcon);
}

QRect CTrayIcon::Geometry() const {
    return added_ ? icon_.geometry() : QRect();
}

void CTrayIcon::SetMenu(QMenu* menu) {
    menu_ = menu;
    // Desktops that draw the menu themselves (a tray over D-Bus) get it this way; on the X tray
    // Qt pops it up at the pointer on a right click.
    icon_.setContextMenu(menu);
}

int CTrayIcon::HandleTrayNotify(std::int64_t wParam, std::int64_t lParam) {
    if (wParam != kTrayIconId) return 0;
    if (lParam == WM_LBUTTONUP) {
        Q_EMIT leftClicked();
        return 1;
    }
    if (lParam == WM_RBUTTONUP) PopUpMenuAtCursor();
    return 0;
}

void CTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) Q_EMIT leftClicked();
}

void CTrayIcon::PopUpMenuAtCursor() {
    if (menu_) menu_->popup(QCursor::pos());
}
