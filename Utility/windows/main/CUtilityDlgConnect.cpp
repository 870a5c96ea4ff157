// The main window's side of a dial-up connection: connect and disconnect, the dial's progress,
// the connection monitor's events, the once-a-second refresh, the remove command and closing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>

#include "windows/app/CUtilityApp.h"
#include "common/Format.h"
#include "windows/kit/MessageBox.h"
#include "cardlink/CardDetection.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/rules/StatusTip.h"
#include "platform/base/OleDate.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasTypes.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResText.h"
#include "windows/usage/CDialupResultDlg.h"

namespace {

int ProgressTextOf(unsigned state) {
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

void CUtilityDlg::QueueConnectionChange(const ConnectionChange& change) {
    // From the monitor's thread: a queued call, handled in the window's own turn (also inside a
    // modal dialog's loop).
    QMetaObject::invokeMethod(
        this, [this, change] { OnConnectionChange(change); }, Qt::QueuedConnection);
}

void CUtilityDlg::QueueDialProgress(const platform::DialProgress& progress) {
    // From the dial's thread, as the monitor's changes.
    QMetaObject::invokeMethod(
        this, [this, progress] { OnRasDialEvent(progress.state, progress.error); },
        Qt::QueuedConnection);
}

void CUtilityDlg::SetConnectTexts(bool connected) {
    m_connectButton->setText(ResText(connected ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
    const QString item = ResText(connected ? IDS_MENU_DISCONNECT : IDS_MENU_CONNECT);
    if (QAction* a = FindMenuCommand(m_menuBar, ID_CARD_CONNECT)) a->setText(item);
    if (QAction* a = FindMenuCommand(m_trayMenu.get(), ID_TRAY_CONNECT)) a->setText(item);
}

void CUtilityDlg::CloseUnlessWatching() {
    if (m_s.m_state != SignalWatch) m_app.m_cardModem.ClosePort();
}

void CUtilityDlg::ConnectCommand() {
    CDialupManager& d = m_app.m_dialup;
    const bool up = d.Dialing().IsConnected();
    if (up || m_s.m_state == OwnConnection || m_s.m_state == ForeignConnection) {
        if (up && ShowMessage(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT,
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        EndConnection({.noResultDialog = !up, .withProgress = true});
        // Still dialling: the hang-up ends the dial without a word from it, so the connecting
        // dialog is ended here (Dial then finds the state left and asks nothing more).
        if (!up && m_connectingDlg.IsRunning()) m_connectingDlg.SendCancel();
        return;
    }
    const QString name = m_entryCombo->currentText();
    const bool pelican = m_app.m_config.PelicanMode != 0;
    // An entry that cannot be mended fails the dial, which reports it.
    if (!pelican) (void)d.Store().Book().RepairEntry(name.toStdString(), 0, nullptr);
    if (!InitialiseCard()) {
        m_app.m_cardModem.ClosePort();
        return;
    }
    if (!CheckApnSync()) {
        m_s.m_bDialupUsable = false;
        UpdateControls();
        CloseUnlessWatching();
        return;
    }
    m_s.m_bDialupUsable = true;
    RefillEntryCombo(d.Usage().EntryIndex);
    const int again = m_entryCombo->findText(name, Qt::MatchStartsWith);
    if (name.isEmpty() || again < 0) {
        CloseUnlessWatching();
        return;
    }
    m_entryCombo->setCurrentIndex(again);
    int level = -1;
    if (m_app.m_cardModem.GetSignalLevel(level) != 0) {
        ShowCommError();
        m_app.m_cardModem.ClosePort();
        return;
    }
    m_s.m_antennaLevel = level;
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
    if (m_s.m_state == SignalWatch) ToggleSignalWatch();
    m_s.m_state = OwnConnection;
    UpdateControls();
    m_app.m_cardModem.ClosePort();
    QThread::msleep(100);  // the modem port must be free for the dialer
    CDialupManager& d = m_app.m_dialup;
    d.Usage().ForgetConnectionEnd();  // nothing to record until this one ends
    const int rc = d.Dialing().Dial(
        entryName, [this](const platform::DialProgress& p) { QueueDialProgress(p); });
    d.Usage().FollowConnection(d.Monitor().Snapshot());
    if (rc != 0) {
        // Only these two come from a pppd that could not even be started (the layer keeps why).
        const bool notStarted =
            rc == platform::kRasErrorRasmanCannotInitialize || rc == platform::kRasErrorAccessDenied;
        const QString detail =
            notStarted ? QString::fromStdString(Dialer::StartFailureDetail()) : QString();
        EndConnection({.noResultDialog = true});
        m_s.m_state = CardError;
        UpdateControls();
        if (m_connectingDlg.IsRunning()) m_connectingDlg.SendCancel();
        ShowMessageDetailed(this, IDS_DIAL_FAILED_CAPTION, ResFormat(IDS_DIAL_FAILED_TEXT, rc),
                            detail, MB_ICONWARNING);
        return;
    }
    SetConnectTexts(true);
    if (m_connectingDlg.DoModal() == IDCANCEL) {
        // Cancelled by the user (a failed dial has left OwnConnection already): hang up through
        // the connect command, which asks nothing while no connection is up.
        if (m_s.m_state == OwnConnection)
            QMetaObject::invokeMethod(
                this, [this] { OnCommand(ID_CARD_CONNECT); }, Qt::QueuedConnection);
        return;
    }
    // A line that dropped at once has been ended already, inside the dialog's loop.
    if (m_s.m_state != OwnConnection) return;
    if (m_s.m_bWindowShown) {
        MinimiseToTray(true);
    } else {
        setEnabled(false);
        hide();
    }
    m_trayIcon.ModifyConnected(entryName);
}

void CUtilityDlg::OnRasDialEvent(unsigned state, int error) {
    if (error > 0) {
        const bool connecting = m_connectingDlg.IsRunning();
        // The cause in words, read before the hang-up lets the dial go.
        const QString detail = QString::fromStdString(m_app.m_dialup.Dialing().FailureDetail());
        EndConnection({.noResultDialog = true});
        if (connecting) {
            m_connectingDlg.SendCancel();
            ShowMessageDetailed(this, IDS_DIAL_FAILED_CAPTION,
                                ResFormat(IDS_DIAL_FAILED_TEXT, error), detail, MB_ICONWARNING);
        } else {
            ShowMessageDetailed(this, IDS_DIAL_ABORTED_CAPTION,
                                ResFormat(IDS_DIAL_ABORTED_TEXT, error), detail, MB_ICONWARNING);
        }
        return;
    }
    const int text = ProgressTextOf(state);
    if (text != 0 && m_connectingDlg.IsRunning()) m_connectingDlg.SetProgressText(ResText(text));
    if (state == platform::kRasStateConnected) m_connectingDlg.PostOk();
}

void CUtilityDlg::OnConnectionChange(const ConnectionChange& change) {
    CUsageAccount& usage = m_app.m_dialup.Usage();
    usage.FollowConnection(change.snapshot);
    switch (change.event) {
        case ConnectionEvent::Up:  // a connection over the card's modem came up
            if (m_s.m_state != OwnConnection) {
                m_s.m_stateBeforeConnection = m_s.m_state;
                m_s.m_state = ForeignConnection;
                UpdateControls();
                SetConnectTexts(true);
            }
            m_bConnectionUnrecorded = true;
            m_timerConnection.start();
            RefreshConnectionStatus();
            KeepRunningJournal(true);
            break;
        case ConnectionEvent::Down:
            // A line that dropped by itself ends when the monitor saw it.
            usage.ConnectionEndSeen(change.snapshot.end);
            m_timerConnection.stop();
            if (m_statusDlg.IsRunning()) m_statusDlg.PostClose();
            if (!m_bEndSessionRecorded && m_bConnectionUnrecorded) usage.RecordConnection(false);
            m_bConnectionUnrecorded = false;
            m_bEndSessionRecorded = false;  // a session that went on records its next one
            if (m_s.m_state == ForeignConnection) {
                m_s.m_state = TakeStateAfterConnection();
                SetConnectTexts(false);
                m_connectButton->setEnabled(true);
                UpdateControls();
            } else if (m_s.m_state == OwnConnection) {
                EndConnection({.showDisconnected = true});
            }
            if (!m_s.m_bWindowShown || isMinimized()) m_trayIcon.ModifyDefaultTip();
            break;
        case ConnectionEvent::HangUpDone:
            if (m_disconnectingDlg.IsRunning()) m_disconnectingDlg.SendOk();
            break;
        default:
            break;
    }
}

void CUtilityDlg::EndConnection(const EndConnectionOptions& o) {
    CDialupManager& d = m_app.m_dialup;
    m_connectButton->setEnabled(false);
    RefreshConnectionStatus();
    if (!o.noResultDialog && o.waitHangUp && o.withProgress) {
        d.Monitor().RequestHangUp();
        m_disconnectingDlg.DoModal();
    } else {
        d.Dialing().HangUp(o.waitHangUp);
        d.Usage().FollowConnection(d.Monitor().Snapshot());
    }
    d.Usage().SetConnectionEnd(platform::COleDateTime::GetCurrentTime());
    const std::int32_t after = TakeStateAfterConnection();
    m_s.m_state = after;
    RefreshStateDisplay(true);
    SetConnectTexts(false);
    m_trayIcon.ModifyConnectionEnded();
    m_s.m_state = after;
    for (QPushButton* b : {m_connectButton, m_removeButton, m_signalButton}) b->setEnabled(true);
    UpdateControls();
    if (o.showDisconnected) {
        BringToFront();
        ShowMessage(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST, MB_ICONWARNING);
    }
    if (!o.noResultDialog) {
        CDialupResultDlg result(d.Usage(), !o.showDisconnected, this);
        result.DoModal();
    }
    if (!m_s.m_bWindowShown) {
        setEnabled(false);
        hide();
    }
}

void CUtilityDlg::RefreshConnectionStatus() {
    CDialupManager& d = m_app.m_dialup;
    if (d.Usage().IsPeriodOver()) d.Usage().ReloadPeriodTotals();
    // The figures change only when counted; the monitor's own steps come as changes.
    if (d.Monitor().UpdateStatistics() == 0) d.Usage().FollowConnection(d.Monitor().Snapshot());
    const ConnectionSnapshot& c = d.Usage().Connection();
    const std::string name = c.entry;
    const std::int64_t bytes = c.sent + c.received;
    const std::string time = FormatConnectionTime(c.milliseconds);
    std::string volume;
    FormatByteCount64(volume, static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes) / 1024, false,
                      false);
    volume += " kBytes";
    m_entryText->setText(QString::fromStdString(name));
    m_timeText->setText(QString::fromStdString(time));
    m_volumeText->setText(QString::fromStdString(volume));
    if (d.Usage().CheckChargeNotice(bytes)) {
        BringToFront();
        ShowMessage(IDS_CHARGE_NOTICE_CAPTION, IDS_CHARGE_NOTICE_TEXT, MB_ICONWARNING);
    }
    if (!m_s.m_bWindowShown || isMinimized())
        m_trayIcon.ModifyConnectionTip(
            BuildConnectionTip(ResText(IDS_PRODUCT_NAME).toStdString(), name, time, volume));
    if (m_statusDlg.IsRunning()) m_statusDlg.PostRefresh();
    if (m_bConnectionUnrecorded && !m_bEndSessionRecorded) KeepRunningJournal(false);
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

bool CUtilityDlg::ConfirmClose() {
    if (m_app.m_dialup.Dialing().IsConnected() && m_s.m_state == OwnConnection) {
        if (ShowMessage(IDS_EXIT_CONFIRM_CAPTION, IDS_EXIT_CONFIRM_TEXT,
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        EndConnection({.withProgress = true});
    }
    return true;
}

void CUtilityDlg::StartConnectionMonitor() {
    m_app.m_dialup.Monitor().Start(
        [this](const ConnectionChange& change) { QueueConnectionChange(change); });
}

void CUtilityDlg::StopConnectionMonitor() {
    m_app.m_dialup.Monitor().Stop();
}

std::int32_t CUtilityDlg::TakeStateAfterConnection() {
    const bool cardGone = m_bCardGoneWhileConnected;
    m_bCardGoneWhileConnected = false;
    if (cardGone) return NoCard;
    return m_s.m_state == OwnConnection ? Ready : m_s.m_stateBeforeConnection;
}

void CUtilityDlg::RecordEndedConnection() {
    // A connection hung up just before the window closes: the monitor's report of its end may
    // still wait in the queue, or the monitor may have stopped before it saw the end. Either
    // way the connection would be missing from the history; it is recorded here instead.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    CDialupManager& d = m_app.m_dialup;
    if (!m_bConnectionUnrecorded || m_bEndSessionRecorded || d.Dialing().IsConnected()) return;
    // The monitor may have seen the end without telling it (it was being stopped).
    const ConnectionSnapshot c = d.Monitor().Snapshot();
    if (c.state == ConnectionState::Ended) d.Usage().ConnectionEndSeen(c.end);
    d.Usage().RecordConnection(!d.Usage().ConnectionEnd().IsValid());
    m_bConnectionUnrecorded = false;
}
