// The main window's connection as the card and power controllers reach it (ConnectionSide),
// and the window's front for the connection's messages.
#include "dialup/CDialupManager.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/main/CardController.h"
#include "windows/main/CardDialogs.h"
#include "windows/rules/PowerRules.h"

void CUtilityDlg::OnCardGoneWhileConnected() {
    m_bCardGoneWhileConnected = true;
}

void CUtilityDlg::EndSession() {
    const SessionEndSteps steps =
        PlanSessionEnd(m_dialup.IsConnected() == 1, m_card->State().m_state, m_bEndSessionRecorded);
    if (!steps.hangUp) return;
    BringToFront();
    if (steps.record) {
        m_dialup.Usage.RecordConnection(true);
        m_bEndSessionRecorded = true;
    }
    EndConnection({.noResultDialog = true, .waitHangUp = false});
}

void CUtilityDlg::CloseForQuit() {
    m_timerConnection.stop();
    StopConnectionMonitor();
    RecordEndedConnection();
}

void CUtilityDlg::BringToFront() {
    m_cardDialogs->BringToFront();
}

int CUtilityDlg::ShowMessage(int captionId, int textId, unsigned style) {
    return m_cardDialogs->ShowMessage(captionId, textId, style);
}

void CUtilityDlg::ShowCommError() {
    m_cardDialogs->ShowCommError();
}
