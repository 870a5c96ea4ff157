#include "windows/main/CardDialogs.h"

#include <QWidget>

#include "dialup/ApnSyncTarget.h"
#include "windows/dialup/CSyncApnDlg.h"
#include "windows/kit/BringToFront.h"
#include "windows/kit/MessageBox.h"
#include "windows/rules/CardInfo.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/security/CAuthPukDlg.h"
#include "windows/security/CCfgPinAuthDlg.h"
#include "windows/security/CCfgPinChangeDlg.h"
#include "windows/security/CHelpCardInfoDlg.h"

CardDialogs::CardDialogs(QWidget& window, cardlink::CCardModem& modem, CDialupManager& dialup,
                         const std::string& portName)
    : window_(window), modem_(modem), dialup_(dialup), portName_(portName) {}

CardDialogs::~CardDialogs() {
    SetBringToFront(nullptr, nullptr);  // the next window of the process must not call this one
}

void CardDialogs::SetWindowReady() {
    windowReady_ = true;
    SetBringToFront([](void* self) { static_cast<CardDialogs*>(self)->BringToFront(); }, this);
}

void CardDialogs::BringToFront() {
    if (windowReady_ && window_.isVisible()) ::BringToFront(window_);
}

void CardDialogs::Activate() {
    window_.activateWindow();
}

int CardDialogs::ShowMessage(int captionId, int textId, unsigned style) {
    return ::ShowMessage(windowReady_ ? &window_ : nullptr, captionId, textId, style);
}

void CardDialogs::ShowCommError() {
    ::ShowCommError();
}

int CardDialogs::RunPinDialog(int remaining, std::string& pin) {
    CAuthPinDlg dlg(remaining);
    const int rc = dlg.DoModal();
    pin = dlg.m_strPin;
    return rc;
}

int CardDialogs::RunPukDialog(int remaining, std::string& puk, std::string& newPin) {
    CAuthPukDlg dlg(remaining);
    const int rc = dlg.DoModal();
    puk = dlg.m_strPuk;
    newPin = dlg.m_strNewPin;
    return rc;
}

int CardDialogs::RunSyncApnDialog(std::array<std::string, 10>& cardApns) {
    ApnSyncTarget target{modem_, dialup_, portName_, cardApns};
    CSyncApnDlg dlg(target, &window_);
    return dlg.DoModal();
}

int CardDialogs::RunPinLockDialog(bool& changed) {
    CCfgPinAuthDlg dlg(modem_, &window_);
    const int rc = dlg.DoModal();
    changed = dlg.m_bChanged != 0;
    return rc;
}

int CardDialogs::RunPinChangeDialog(bool& changed) {
    CCfgPinChangeDlg dlg(modem_, &window_);
    const int rc = dlg.DoModal();
    changed = dlg.m_bChanged != 0;
    return rc;
}

void CardDialogs::ShowCardInfo(const CardInfo& info) {
    CHelpCardInfoDlg dlg;
    dlg.m_strPhoneNumber = info.phoneNumber;
    dlg.m_strVersion = info.version;
    dlg.DoModal();
}
