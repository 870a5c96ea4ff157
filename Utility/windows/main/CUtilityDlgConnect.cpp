// The main window's side of a dial-up connection: connect and disconnect, the dial's progress,
// the connection monitor's events, the once-a-second refresh and closing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>

#include "dialup/CDialupManager.h"
#include "common/Format.h"
#include "windows/kit/MessageBox.h"
#include "cardlink/CCardModem.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CardController.h"
#include "windows/main/TrayController.h"
#include "windows/rules/StatusTip.h"
#include "windows/rules/WindowMessages.h"
#include "platform/base/OleDate.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasTypes.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResText.h"
#include "windows/usage/CDialupResultDlg.h"
#include "ui_CUtilityDlg.h"

namespace {

int ProgressTextOf(std::uintptr_t state) {
    switch (state) {
        case platform::kRasStateOpenPort:
            return IDS_DIAL_OPEN_PORT;
        case platform::kRasStateConnectDevice:
            return IDS_DIAL_CONNECT_DEVICE;
        case platform::kRasStateDeviceConnected:
            return IDS_DIAL_DEVICE_CONNECTED;
        case platform::kRasStateAuthenticate:
            return IDS_DIAL_AUTHENTICATE;
        case platform::kRasStateAuthenticated:
            return IDS_DIAL_AUTHENTICATED;
        case platform::kRasStateConnected:
            return IDS_DIAL_CONNECTED;
        default:
            return 0;
    }
}

}  // namespace

void CUtilityDlg::WindowPoster::Post(unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
    // From the monitor and the dial threads: a queued call, handled in the window's own turn
    // (also inside a modal dialog's loop).
    QMetaObject::invokeMethod(
        &window, [w = &window, message, wParam, lParam] { w->OnPosted(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void CUtilityDlg::OnPosted(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_CONNECTION_EVENT)
        OnConnectionEvent(static_cast<ConnectionEvent>(wParam));
    else if (message == platform::kRasDialEventMessage)
        OnRasDialEvent(wParam, lParam);
}

void CUtilityDlg::SetConnectTexts(bool connected) {
    ui_->connectButton->setText(ResText(connected ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
    const QString item = ResText(connected ? IDS_MENU_DISCONNECT : IDS_MENU_CONNECT);
    if (QAction* a = FindMenuCommand(m_menuBar, ID_CARD_CONNECT)) a->setText(item);
    if (QAction* a = FindMenuCommand(m_trayMenu.get(), ID_TRAY_CONNECT)) a->setText(item);
}

void CUtilityDlg::CloseUnlessWatching() {
    if (m_card->State().m_state != SignalWatch) m_modem.ClosePort();
}

void CUtilityDlg::ConnectCommand() {
    CDialupManager& d = m_dialup;
    const bool up = d.IsConnected() == 1;
    const std::int32_t state = m_card->State().m_state;
    if (up || state == OwnConnection || state == ForeignConnection) {
        if (up && ShowMessage(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT,
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        EndConnection({.noResultDialog = !up, .withProgress = true});
        // Still dialling: the hang-up ends the dial without a word from it, so the connecting
        // dialog is ended here (Dial then finds the state left and asks nothing more).
        if (!up && m_connectingDlg.IsRunning()) m_connectingDlg.SendCancel();
        return;
    }
    const QString name = ui_->entryCombo->currentText();
    const bool pelican = m_config.PelicanMode != 0;
    // An entry that cannot be mended fails the dial, which reports it.
    if (!pelican) (void)d.RepairEntry(name.toStdString(), 0, nullptr);
    if (!m_card->InitialiseCard()) {
        m_modem.ClosePort();
        return;
    }
    if (!m_card->CheckApnSync()) {
        m_card->SetDialupUsable(false);
        m_card->UpdateControls();
        CloseUnlessWatching();
        return;
    }
    m_card->SetDialupUsable(true);
    RefillEntryCombo(d.Usage.EntryIndex);
    const int again = ui_->entryCombo->findText(name, Qt::MatchStartsWith);
    if (name.isEmpty() || again < 0) {
        CloseUnlessWatching();
        return;
    }
    ui_->entryCombo->setCurrentIndex(again);
    int level = -1;
    if (m_modem.GetSignalLevel(level) != 0) {
        ShowCommError();
        m_modem.ClosePort();
        return;
    }
    m_card->SetAntennaLevel(level);
    CloseUnlessWatching();
    if (!pelican && level < 1) {
        ShowMessage(IDS_OUT_OF_SERVICE_CAPTION, IDS_OUT_OF_SERVICE_TEXT, MB_ICONERROR);
        return;
    }
    if (ShowMessageText(this, IDS_CONNECT_CONFIRM_CAPTION,
                        ResFormat(IDS_CONNECT_CONFIRM_TEXT, name),
                        MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    Dial(name.toStdString());
}

void CUtilityDlg::Dial(const std::string& entryName) {
    if (m_card->State().m_state == SignalWatch) m_card->ToggleSignalWatch();
    m_card->SetState(OwnConnection);
    m_card->UpdateControls();
    m_modem.ClosePort();
    QThread::msleep(100);  // the modem port must be free for the dialer
    const int rc =
        m_dialup.DialEntry(entryName.c_str(), nullptr, nullptr, nullptr, &m_poster);
    if (rc != 0) {
        // Only these two come from a pppd that could not even be started (the layer keeps why).
        const bool notStarted =
            rc == platform::kRasErrorRasmanCannotInitialize || rc == platform::kRasErrorAccessDenied;
        const QString detail =
            notStarted ? QString::fromStdString(platform::RasDialFailureDetail(0)) : QString();
        EndConnection({.noResultDialog = true});
        m_card->SetState(CardError);
        m_card->UpdateControls();
        if (m_connectingDlg.IsRunning()) m_connectingDlg.SendCancel();
        ShowMessageDetailed(this, IDS_DIAL_FAILED_CAPTION, ResFormat(IDS_DIAL_FAILED_TEXT, rc),
                            detail, MB_ICONWARNING);
        return;
    }
    SetConnectTexts(true);
    if (m_connectingDlg.DoModal() == IDCANCEL) {
        // Cancelled by the user (a failed dial has left OwnConnection already): hang up through
        // the connect command, which asks nothing while no connection is up.
        if (m_card->State().m_state == OwnConnection)
            QMetaObject::invokeMethod(
                this, [this] { OnCommand(ID_CARD_CONNECT); }, Qt::QueuedConnection);
        return;
    }
    // A line that dropped at once has been ended already, inside the dialog's loop.
    if (m_card->State().m_state != OwnConnection) return;
    if (m_tray->WindowShown()) {
        m_tray->MinimiseToTray(true);
    } else {
        setEnabled(false);
        hide();
    }
    m_trayIcon.ModifyConnected(entryName);
}

void CUtilityDlg::OnRasDialEvent(std::uintptr_t state, std::intptr_t error) {
    if (error > 0) {
        const bool connecting = m_connectingDlg.IsRunning();
        // The cause in words, read before the hang-up lets the dial go.
        const QString detail =
            QString::fromStdString(platform::RasDialFailureDetail(m_dialup.Connection));
        EndConnection({.noResultDialog = true});
        if (connecting) {
            m_connectingDlg.SendCancel();
            ShowMessageDetailed(this, IDS_DIAL_FAILED_CAPTION,
                                ResFormat(IDS_DIAL_FAILED_TEXT, static_cast<int>(error)), detail,
                                MB_ICONWARNING);
        } else {
            ShowMessageDetailed(this, IDS_DIAL_ABORTED_CAPTION,
                                ResFormat(IDS_DIAL_ABORTED_TEXT, static_cast<int>(error)), detail,
                                MB_ICONWARNING);
        }
        return;
    }
    const int text = ProgressTextOf(state);
    if (text != 0 && m_connectingDlg.IsRunning()) m_connectingDlg.SetProgressText(ResText(text));
    if (state == platform::kRasStateConnected) m_connectingDlg.PostOk();
}

void CUtilityDlg::OnConnectionEvent(ConnectionEvent event) {
    switch (event) {
        case ConnectionEvent::Up:  // a connection over the card's modem came up
            if (m_card->State().m_state != OwnConnection) {
                m_card->SetStateBeforeConnection(m_card->State().m_state);
                m_card->SetState(ForeignConnection);
                m_card->UpdateControls();
                SetConnectTexts(true);
            }
            m_bConnectionUnrecorded = true;
            m_timerConnection.start();
            RefreshConnectionStatus();
            KeepRunningJournal(true);
            break;
        case ConnectionEvent::Down:
            m_timerConnection.stop();
            if (m_statusDlg.IsRunning()) m_statusDlg.PostClose();
            if (!m_bEndSessionRecorded && m_bConnectionUnrecorded)
                m_dialup.Usage.RecordConnection(false);
            m_bConnectionUnrecorded = false;
            m_bEndSessionRecorded = false;  // a session that went on records its next one
            if (m_card->State().m_state == ForeignConnection) {
                m_card->SetState(TakeStateAfterConnection());
                SetConnectTexts(false);
                ui_->connectButton->setEnabled(true);
                m_card->UpdateControls();
            } else if (m_card->State().m_state == OwnConnection) {
                EndConnection({.showDisconnected = true});
            }
            if (!m_tray->WindowShown() || isMinimized()) m_trayIcon.ModifyDefaultTip();
            break;
        case ConnectionEvent::HangUpDone:
            if (m_disconnectingDlg.IsRunning()) m_disconnectingDlg.SendOk();
            break;
        default:
            break;
    }
}

void CUtilityDlg::EndConnection(const EndConnectionOptions& o) {
    CDialupManager& d = m_dialup;
    ui_->connectButton->setEnabled(false);
    RefreshConnectionStatus();
    if (!o.noResultDialog && o.waitHangUp && o.withProgress) {
        d.HangUp(true, false);
        m_disconnectingDlg.DoModal();
    } else {
        d.HangUp(false, o.waitHangUp);
    }
    d.SetConnectionEnd(platform::COleDateTime::GetCurrentTime());
    const std::int32_t after = TakeStateAfterConnection();
    m_card->SetState(after);
    m_card->RefreshStateDisplay(true);
    SetConnectTexts(false);
    m_trayIcon.ModifyConnectionEnded();
    m_card->SetState(after);
    for (QPushButton* b : {ui_->connectButton, ui_->removeButton, ui_->signalButton}) b->setEnabled(true);
    m_card->UpdateControls();
    if (o.showDisconnected) {
        BringToFront();
        ShowMessage(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST, MB_ICONWARNING);
    }
    if (!o.noResultDialog) {
        CDialupResultDlg result(d, !o.showDisconnected, this);
        result.DoModal();
    }
    if (!m_tray->WindowShown()) {
        setEnabled(false);
        hide();
    }
}

void CUtilityDlg::RefreshConnectionStatus() {
    CDialupManager& d = m_dialup;
    if (d.Usage.IsPeriodOver()) d.Usage.ReloadPeriodTotals();
    d.UpdateStatistics();
    std::string name;
    std::int64_t bytes = 0;
    std::uint64_t ms = 0;
    {
        auto lock = d.LockConnectionFields();
        name = d.ConnectionEntryName;
        bytes = d.BytesSent + d.BytesReceived;
        ms = d.ConnectMilliseconds;
    }
    const std::string time = FormatConnectionTime(ms);
    std::string volume;
    FormatByteCount64(volume, static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes) / 1024, false,
                      false);
    volume += " kBytes";
    ui_->entryText->setText(QString::fromStdString(name));
    ui_->timeText->setText(QString::fromStdString(time));
    ui_->volumeText->setText(QString::fromStdString(volume));
    if (d.Usage.CheckChargeNotice(bytes)) {
        BringToFront();
        ShowMessage(IDS_CHARGE_NOTICE_CAPTION, IDS_CHARGE_NOTICE_TEXT, MB_ICONWARNING);
    }
    if (!m_tray->WindowShown() || isMinimized())
        m_trayIcon.ModifyConnectionTip(
            BuildConnectionTip(ResText(IDS_PRODUCT_NAME).toStdString(), name, time, volume));
    if (m_statusDlg.IsRunning()) m_statusDlg.PostRefresh();
    if (m_bConnectionUnrecorded && !m_bEndSessionRecorded) KeepRunningJournal(false);
}

void CUtilityDlg::StatusCommand() {
    if (!m_statusDlg.IsRunning()) m_statusDlg.DoModal();
}

bool CUtilityDlg::ConfirmClose() {
    if (m_dialup.IsConnected() == 1 && m_card->State().m_state == OwnConnection) {
        if (ShowMessage(IDS_EXIT_CONFIRM_CAPTION, IDS_EXIT_CONFIRM_TEXT,
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        EndConnection({.withProgress = true});
    }
    return true;
}

void CUtilityDlg::StartConnectionMonitor() {
    m_dialup.StartMonitor(&m_poster, WM_CONNECTION_EVENT);
}

void CUtilityDlg::StopConnectionMonitor() {
    m_dialup.StopMonitor();
}

std::int32_t CUtilityDlg::TakeStateAfterConnection() {
    const bool cardGone = m_bCardGoneWhileConnected;
    m_bCardGoneWhileConnected = false;
    if (cardGone) return NoCard;
    const MainWindowState& s = m_card->State();
    return s.m_state == OwnConnection ? Ready : s.m_stateBeforeConnection;
}

void CUtilityDlg::RecordEndedConnection() {
    // A connection hung up just before the window closes: the monitor's report of its end may
    // still wait in the queue, or the monitor may have stopped before it saw the end. Either
    // way the connection would be missing from the history; it is recorded here instead.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!m_bConnectionUnrecorded || m_bEndSessionRecorded || m_dialup.IsConnected() == 1)
        return;
    bool ended = false;
    {
        auto lock = m_dialup.LockConnectionFields();
        ended = m_dialup.ConnectionEnd.IsValid();
    }
    m_dialup.Usage.RecordConnection(!ended);
    m_bConnectionUnrecorded = false;
}
