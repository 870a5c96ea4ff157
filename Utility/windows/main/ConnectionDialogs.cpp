#include "windows/main/ConnectionDialogs.h"

#include <QCheckBox>
#include <QMessageBox>

#include "windows/kit/ModalHook.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "windows/kit/Menus.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CardDialogs.h"
#include "windows/main/TrayController.h"
#include "windows/usage/CDialupResultDlg.h"

ConnectionDialogs::ConnectionDialogs(const CUsageAccount& usage, CardDialogs& boxes,
                                     TrayController& tray)
    : usage_(usage), boxes_(boxes), tray_(tray), status_(usage) {}

void ConnectionDialogs::RunStatus() {
    if (!status_.IsRunning()) status_.DoModal();
}

std::string ConnectionDialogs::ChosenEntry() const {
    return c_.entryCombo->currentText().toStdString();
}

bool ConnectionDialogs::ChooseEntryAgain(const std::string& name) {
    const int again = c_.entryCombo->findText(QString::fromStdString(name), Qt::MatchStartsWith);
    if (again < 0) return false;
    c_.entryCombo->setCurrentIndex(again);
    return true;
}

int ConnectionDialogs::ShowMessage(int captionId, int textId, unsigned style) {
    return boxes_.ShowMessage(captionId, textId, style);
}

int ConnectionDialogs::ShowTextMessage(int captionId, const QString& text, unsigned style) {
    return ShowMessageText(c_.window, captionId, text, style);
}

ConnectionView::RoamingAnswer ConnectionDialogs::AskRoamingDial(const std::string& entry) {
    QMessageBox box(QMessageBox::Warning, ResText(IDS_ROAMING_CAPTION),
                    ResText(IDS_ROAMING_TEXT).arg(QString::fromStdString(entry)),
                    QMessageBox::Yes | QMessageBox::No, c_.window);
    box.setObjectName(QStringLiteral("roamingQuestion"));
    box.setDefaultButton(QMessageBox::No);
    auto* dontAsk = new QCheckBox(ResText(IDS_ROAMING_DONT_ASK), &box);
    dontAsk->setObjectName(QStringLiteral("dontAskAgain"));
    box.setCheckBox(dontAsk);
    // Through the modal hook, as every box: a script answers it in tests.
    const bool dial = RunModal(box) == QMessageBox::Yes;
    return {dial, dontAsk->isChecked()};
}

void ConnectionDialogs::ShowDetailedMessage(int captionId, const QString& text,
                                            const QString& detail, unsigned style) {
    ShowMessageDetailed(c_.window, captionId, text, detail, style);
}

void ConnectionDialogs::ShowCommError() {
    boxes_.ShowCommError();
}

void ConnectionDialogs::BringToFront() {
    boxes_.BringToFront();
}

int ConnectionDialogs::RunConnecting() {
    return connecting_.DoModal();
}

bool ConnectionDialogs::ConnectingShown() const {
    return connecting_.IsRunning();
}

void ConnectionDialogs::SetConnectingText(const QString& text) {
    connecting_.SetProgressText(text);
}

void ConnectionDialogs::FinishConnecting() {
    connecting_.PostOk();
}

void ConnectionDialogs::CancelConnecting() {
    connecting_.SendCancel();
}

void ConnectionDialogs::RunDisconnecting() {
    disconnecting_.DoModal();
}

bool ConnectionDialogs::DisconnectingShown() const {
    return disconnecting_.IsRunning();
}

void ConnectionDialogs::FinishDisconnecting() {
    disconnecting_.SendOk();
}

void ConnectionDialogs::ShowResult(bool includeRunning) {
    CDialupResultDlg result(usage_, includeRunning, c_.window);
    result.DoModal();
}

bool ConnectionDialogs::StatusShown() const {
    return status_.IsRunning();
}

void ConnectionDialogs::RefreshStatus() {
    status_.PostRefresh();
}

void ConnectionDialogs::CloseStatus() {
    status_.PostClose();
}

void ConnectionDialogs::SetConnectTexts(bool connected) {
    c_.connectButton->setText(ResText(connected ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
    const QString item = ResText(connected ? IDS_MENU_DISCONNECT : IDS_MENU_CONNECT);
    if (QAction* a = FindMenuCommand(c_.menuBar, ID_CARD_CONNECT)) a->setText(item);
    if (QAction* a = FindMenuCommand(c_.trayMenu, ID_TRAY_CONNECT)) a->setText(item);
}

void ConnectionDialogs::SetConnectButtonEnabled(bool enabled) {
    c_.connectButton->setEnabled(enabled);
}

void ConnectionDialogs::EnableCommandButtons() {
    for (QPushButton* b : {c_.connectButton, c_.removeButton, c_.signalButton}) b->setEnabled(true);
}

void ConnectionDialogs::ShowFigures(const std::string& entry, const std::string& time,
                                    const std::string& volume) {
    c_.entryText->setText(QString::fromStdString(entry));
    c_.timeText->setText(QString::fromStdString(time));
    c_.volumeText->setText(QString::fromStdString(volume));
}

bool ConnectionDialogs::WindowShown() const {
    return tray_.WindowShown();
}

bool ConnectionDialogs::IsMinimised() const {
    return c_.window->isMinimized();
}

void ConnectionDialogs::PutAwayInTray() {
    tray_.MinimiseToTray(true);
}

void ConnectionDialogs::HideAway() {
    c_.window->setEnabled(false);
    c_.window->hide();
}

void ConnectionDialogs::ShowConnectedInTray(const std::string& entry) {
    tray_.Icon().ModifyConnected(entry);
}

void ConnectionDialogs::ShowConnectionEnded() {
    tray_.Icon().ModifyConnectionEnded();
}

void ConnectionDialogs::ShowConnectionTip(const std::string& tip) {
    tray_.Icon().ModifyConnectionTip(tip);
}

void ConnectionDialogs::ShowForecastLine(const std::string& line) {
    c_.volumeText->setToolTip(QString::fromStdString(line));
}

void ConnectionDialogs::ShowDefaultTip() {
    tray_.Icon().ModifyDefaultTip();
}
