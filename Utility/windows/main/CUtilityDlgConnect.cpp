// The main window as the connection controller's view and card side (for now: the card side
// becomes the card controller's), and its remove and status commands.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "cardlink/CardDetection.h"
#include "windows/app/CUtilityApp.h"
#include "windows/kit/Menus.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/usage/CDialupResultDlg.h"

std::string CUtilityDlg::ChosenEntry() const {
    return m_entryCombo->currentText().toStdString();
}

bool CUtilityDlg::ChooseEntryAgain(const std::string& name) {
    const int again = m_entryCombo->findText(QString::fromStdString(name), Qt::MatchStartsWith);
    if (again < 0) return false;
    m_entryCombo->setCurrentIndex(again);
    return true;
}

int CUtilityDlg::ShowTextMessage(int captionId, const QString& text, unsigned style) {
    return ShowMessageText(this, captionId, text, style);
}

void CUtilityDlg::ShowDetailedMessage(int captionId, const QString& text, const QString& detail,
                                      unsigned style) {
    ShowMessageDetailed(this, captionId, text, detail, style);
}

int CUtilityDlg::RunConnecting() {
    return m_connectingDlg.DoModal();
}

bool CUtilityDlg::ConnectingShown() const {
    return m_connectingDlg.IsRunning();
}

void CUtilityDlg::SetConnectingText(const QString& text) {
    m_connectingDlg.SetProgressText(text);
}

void CUtilityDlg::FinishConnecting() {
    m_connectingDlg.PostOk();
}

void CUtilityDlg::CancelConnecting() {
    m_connectingDlg.SendCancel();
}

void CUtilityDlg::RunDisconnecting() {
    m_disconnectingDlg.DoModal();
}

bool CUtilityDlg::DisconnectingShown() const {
    return m_disconnectingDlg.IsRunning();
}

void CUtilityDlg::FinishDisconnecting() {
    m_disconnectingDlg.SendOk();
}

void CUtilityDlg::ShowResult(bool includeRunning) {
    CDialupResultDlg result(m_app.m_dialup.Usage(), includeRunning, this);
    result.DoModal();
}

bool CUtilityDlg::StatusShown() const {
    return m_statusDlg.IsRunning();
}

void CUtilityDlg::RefreshStatus() {
    m_statusDlg.PostRefresh();
}

void CUtilityDlg::CloseStatus() {
    m_statusDlg.PostClose();
}

void CUtilityDlg::SetConnectTexts(bool connected) {
    m_connectButton->setText(ResText(connected ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
    const QString item = ResText(connected ? IDS_MENU_DISCONNECT : IDS_MENU_CONNECT);
    if (QAction* a = FindMenuCommand(m_menuBar, ID_CARD_CONNECT)) a->setText(item);
    if (QAction* a = FindMenuCommand(m_trayMenu.get(), ID_TRAY_CONNECT)) a->setText(item);
}

void CUtilityDlg::SetConnectButtonEnabled(bool enabled) {
    m_connectButton->setEnabled(enabled);
}

void CUtilityDlg::EnableCommandButtons() {
    for (QPushButton* b : {m_connectButton, m_removeButton, m_signalButton}) b->setEnabled(true);
}

void CUtilityDlg::ShowFigures(const std::string& entry, const std::string& time,
                              const std::string& volume) {
    m_entryText->setText(QString::fromStdString(entry));
    m_timeText->setText(QString::fromStdString(time));
    m_volumeText->setText(QString::fromStdString(volume));
}

bool CUtilityDlg::IsMinimised() const {
    return isMinimized();
}

void CUtilityDlg::PutAwayInTray() {
    MinimiseToTray(true);
}

void CUtilityDlg::HideAway() {
    setEnabled(false);
    hide();
}

void CUtilityDlg::ShowConnectedInTray(const std::string& entry) {
    m_trayIcon.ModifyConnected(entry);
}

void CUtilityDlg::ShowConnectionEnded() {
    m_trayIcon.ModifyConnectionEnded();
}

void CUtilityDlg::ShowConnectionTip(const std::string& tip) {
    m_trayIcon.ModifyConnectionTip(tip);
}

void CUtilityDlg::ShowDefaultTip() {
    m_trayIcon.ModifyDefaultTip();
}

void CUtilityDlg::ClosePort() {
    m_app.m_cardModem.ClosePort();
}

int CUtilityDlg::ReadSignalLevel(int& level) {
    return m_app.m_cardModem.GetSignalLevel(level);
}

bool CUtilityDlg::TakeCardGoneWhileConnected() {
    const bool gone = m_bCardGoneWhileConnected;
    m_bCardGoneWhileConnected = false;
    return gone;
}

void CUtilityDlg::RemoveCommand() {
    if (m_s.m_state == SignalWatch) StopSignalWatch();
    m_app.m_cardModem.ClosePort();
    const int rc = EjectCard(m_app.m_config.PelicanMode != 0);
    activateWindow();
    if (rc == kEjectCardEjected)
        ShowMessage(IDS_REMOVE_CARD_CAPTION, IDS_REMOVE_CARD_TEXT, MB_ICONINFORMATION);
    else
        ShowMessage(IDS_REMOVE_FAILED_CAPTION, IDS_REMOVE_FAILED_TEXT, MB_ICONWARNING);
}

void CUtilityDlg::StatusCommand() {
    if (!m_statusDlg.IsRunning()) m_statusDlg.DoModal();
}
