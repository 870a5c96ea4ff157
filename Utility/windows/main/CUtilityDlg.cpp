#include "windows/main/CUtilityDlg.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include "windows/app/CUtilityApp.h"
#include "windows/kit/DialogFrame.h"
#include "windows/kit/MessageBox.h"
#include "cardlink/CardNotification.h"
#include "platform/devices/Devices.h"
#include "windows/kit/BringToFront.h"
#include "windows/rules/ControlEnabling.h"
#include "windows/rules/WindowMessages.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/security/CAuthPukDlg.h"
#include "dialup/ApnSyncTarget.h"
#include "windows/dialup/CSyncApnDlg.h"
#include "dialup/FactoryEntry.h"

namespace {

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

template <class W>
W* Named(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

}  // namespace

CUtilityDlg::CUtilityDlg(CUtilityApp& app)
    : QDialog(nullptr),
      m_app(app),
      m_prep(m_s, app.m_cardModem, app.m_dialup, app.m_strPortName, app.m_config, *this),
      m_trayIcon(&ResIcon, ResText(IDS_PRODUCT_NAME).toStdString()),
      m_tray(*this, m_trayIcon),
      m_statusDlg(app.m_dialup.Usage()),
      m_connection(ConnectionController::PartsOf(app.m_dialup), app.m_config, *this, *this) {
    setObjectName("102");
    setWindowTitle(ResText(IDS_PRODUCT_NAME));
    setWindowIcon(ResIcon(128));
    // A small fixed window: no size or maximise items.
    SetDialogFrame(*this, DialogFrame::kMainWindow);
    BuildControls();
    AddSystemMenuItems();

    m_timerSignalPoll.setInterval(5000);
    connect(&m_timerSignalPoll, &QTimer::timeout, this, [this] { RefreshStateDisplay(true); });
    m_timerSignalOneshot.setSingleShot(true);
    connect(&m_timerSignalOneshot, &QTimer::timeout, this, [this] { ToggleSignalWatch(); });
}

CUtilityDlg::~CUtilityDlg() {
    SetBringToFront(nullptr, nullptr);  // the next window of the process must not call this one
}

void CUtilityDlg::BuildControls() {
    auto* top = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    BuildMainMenu(m_menuBar);
    top->setMenuBar(m_menuBar);

    m_picture = Named(new QLabel(this), 1037);
    m_picture->setPixmap(ResBitmap(156));
    m_entryLabel = Named(new QLabel(QStringLiteral("接続先 :"), this), 1039);
    m_entryCombo = Named(new QComboBox(this), 1057);
    m_entryCombo->setMinimumWidth(180);
    m_entryText = Named(new QLabel(this), 1040);
    m_timeLabel = Named(new QLabel(QStringLiteral("接続時間 :"), this), 1041);
    m_timeText = Named(new QLabel(this), 1042);
    m_volumeLabel = Named(new QLabel(QStringLiteral("送受信データ量 :"), this), 1043);
    m_volumeText = Named(new QLabel(this), 1044);

    auto* grid = new QGridLayout;
    grid->addWidget(m_entryLabel, 0, 0);
    auto* entryCell = new QHBoxLayout;
    entryCell->addWidget(m_entryCombo);
    entryCell->addWidget(m_entryText);
    grid->addLayout(entryCell, 0, 1);
    grid->addWidget(m_timeLabel, 1, 0);
    grid->addWidget(m_timeText, 1, 1);
    grid->addWidget(m_volumeLabel, 2, 0);
    grid->addWidget(m_volumeText, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(m_picture, 0, Qt::AlignTop);
    body->addLayout(grid, 1);
    top->addLayout(body);

    m_connectButton = Named(new QPushButton(ResText(IDS_BUTTON_CONNECT), this), 1018);
    m_removeButton = Named(new QPushButton(QStringLiteral("取り外し(&E)"), this), 1019);
    m_signalButton = Named(new QPushButton(ResText(IDS_SIGNAL_BUTTON_ONESHOT), this), 1038);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_connectButton, m_removeButton, m_signalButton}) {
        b->setAutoDefault(false);  // Enter presses no button, as in the system's dialog
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    top->addLayout(buttons);

    // The buttons act only while the window is shown; then they are the menu commands.
    connect(m_connectButton, &QPushButton::clicked, this, [this] {
        if (m_s.m_bWindowShown) OnCommand(ID_CARD_CONNECT);
    });
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        if (m_s.m_bWindowShown) OnCommand(ID_CARD_REMOVE);
    });
    connect(m_signalButton, &QPushButton::clicked, this, [this] {
        if (m_s.m_bWindowShown) ToggleSignalWatch();
    });
    connect(m_menuBar, &QMenuBar::triggered, this,
            [this](QAction* a) { OnCommand(a->data().toInt()); });
}

bool CUtilityDlg::Create() {
    // The window of this session, reachable by a second copy and by zr5ka-cli.
    if (m_channel.Listen(platform::SessionChannelPath(kMainWindowClass))) {
        m_channelNotifier =
            std::make_unique<QSocketNotifier>(m_channel.fd(), QSocketNotifier::Read, this);
        connect(m_channelNotifier.get(), &QSocketNotifier::activated, this,
                [this] { OnSessionMessages(); });
    }

    // The signal display is started from button 1038 and the tray menu, not the card menu.
    if (QAction* signal = FindMenuCommand(m_menuBar, ID_CARD_SIGNAL))
        for (QMenu* m : m_menuBar->findChildren<QMenu*>()) m->removeAction(signal);
    m_trayMenu = std::make_unique<QMenu>();
    BuildTrayMenu(m_trayMenu.get());
    connect(m_trayMenu.get(), &QMenu::triggered, this,
            [this](QAction* a) { OnCommand(a->data().toInt()); });
    m_trayIcon.SetMenu(m_trayMenu.get());
    connect(&m_trayIcon, &CTrayIcon::leftClicked, this, [this] { RestoreFromTray(true); });
    // Put away on any path (also a tray that turned up late): the window shows its state icon.
    connect(&m_tray, &CTrayWindow::putAway, this, [this] {
        m_s.m_bWindowShown = false;
        RefreshStateDisplay(false);
    });
    m_tray.InstallMinimiseHook();

    const bool startInTray = m_app.m_config.IconizedStart == 1 || m_app.m_bAutoStartLaunch;
    if (startInTray) MinimiseToTray(false);
    ApplySignalModeTexts();
    FillEntryCombo();

    if (m_devMonitor.Start()) {
        for (int fd : m_devMonitor.Fds()) {
            auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
            connect(n.get(), &QSocketNotifier::activated, this, [this] { OnDeviceEvents(); });
            m_devNotifiers.push_back(std::move(n));
        }
    }
    // No card modem yet: the dial finds none and says so then.
    (void)m_app.m_dialup.Store().Book().SelectModem(m_app.m_config.PelicanMode != 0);

    if (m_app.m_strPortName.empty()) {
        m_s.m_state = NoCard;
        m_s.m_bPinLockOn = false;
        m_s.m_bDialupUsable = false;
        UpdateControls();
    } else if (InitialiseCard()) {
        m_s.m_bDialupUsable = CheckApnSync();
    }
    m_app.m_cardModem.ClosePort();
    UpdateControls();
    RefillEntryCombo(m_app.m_dialup.Usage().EntryIndex);

    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!startInTray || m_s.m_bWindowShown) show();

    SettleLeftConnections();
    StartConnectionMonitor();
    StartPowerEvents();
    m_initialised = true;
    SetBringToFront([](void* self) { static_cast<CUtilityDlg*>(self)->BringToFront(); }, this);
    m_app.InitialisationDone();
    return true;
}

void CUtilityDlg::ApplySignalModeTexts() {
    const bool oneShot = m_app.m_config.AntDispOneshot != 0;
    const bool watching = m_s.m_state == SignalWatch;
    if (QAction* item = FindMenuCommand(m_trayMenu.get(), ID_TRAY_SIGNAL)) {
        item->setText(ResText(oneShot ? IDS_TRAY_SIGNAL_ONESHOT : IDS_TRAY_SIGNAL_ALWAYS));
        item->setCheckable(true);
        item->setChecked(watching);
    }
    // The mode's width (200 or 150 pixels), widened where this desktop's font needs more for
    // either of the mode's two texts, so the button does not change size when it is pressed.
    const int idle = oneShot ? IDS_SIGNAL_BUTTON_ONESHOT : IDS_SIGNAL_BUTTON_ALWAYS,
              running = oneShot ? IDS_SIGNAL_BUTTON_STOP_ONESHOT : IDS_SIGNAL_BUTTON_STOP_ALWAYS;
    int width = oneShot ? 200 : 150;
    for (int id : {idle, running}) {
        SetSignalButtonText(id);
        width = std::max(width, m_signalButton->sizeHint().width());
    }
    m_signalButton->setFixedWidth(width);
    SetSignalButtonText(watching ? running : idle);
}

void CUtilityDlg::SetSignalButtonText(int stringId) {
    m_signalButton->setText(ResText(stringId));
}

void CUtilityDlg::UpdateControls() {
    UpdateSleepBlock();
    const ControlEnabling e =
        ComputeControlEnabling(m_s.m_state, m_s.m_bDialupUsable, m_s.m_bPinLockOn);
    m_connectButton->setEnabled(e.connectButton);
    m_removeButton->setEnabled(e.removeButton);
    m_signalButton->setEnabled(e.signalButton);
    m_entryLabel->setEnabled(e.connectionLabel);
    m_timeLabel->setEnabled(e.statusLabels);
    m_volumeLabel->setEnabled(e.statusLabels);
    if (!e.keepStatusTexts) {
        m_entryText->clear();
        m_timeText->clear();
        m_volumeText->clear();
    }
    m_entryText->setVisible(e.entryTextShown);
    m_entryCombo->setVisible(e.comboShown);
    m_entryCombo->setEnabled(e.comboShown);
    if (e.refillCombo) RefillEntryCombo(m_app.m_dialup.Usage().EntryIndex);

    const std::pair<int, bool> items[] = {
        {ID_CARD_SIGNAL, e.menuSignal},
        {ID_CARD_CONNECT, e.menuConnect},
        {ID_CARD_REMOVE, e.menuRemove},
        {ID_SET_DIALUP, e.menuDialupSettings},
        {ID_SET_PIN_LOCK, e.menuPinOnOff},
        {ID_SET_PIN_CHANGE, e.menuChangePin},
        {ID_SET_DIALUP_STATUS, e.menuDialupStatus},
        {ID_HELP_CARD_INFO, e.menuCardInfo},
    };
    for (auto [id, on] : items)
        if (QAction* a = FindMenuCommand(m_menuBar, id)) a->setEnabled(on);
    const std::pair<int, bool> trayItems[] = {
        {ID_TRAY_SIGNAL, e.traySignal},
        {ID_TRAY_CONNECT, e.trayConnect},
        {ID_TRAY_REMOVE, e.trayRemove},
        {ID_TRAY_STATUS, e.trayDialupStatus},
    };
    for (auto [id, on] : trayItems)
        if (QAction* a = FindMenuCommand(m_trayMenu.get(), id)) a->setEnabled(on);
    RefreshStateDisplay(true);
}

void CUtilityDlg::RefreshStateDisplay(bool poll) {
    if (poll && m_s.m_state == SignalWatch) {
        int level = -1;
        if (m_app.m_cardModem.GetSignalLevel(level) != 0) {
            // Stop polling before the box: its own loop must not run more reads (and more
            // boxes); the queued request then ends the display, also from the tray.
            m_timerSignalPoll.stop();
            m_timerSignalOneshot.stop();
            QMetaObject::invokeMethod(
                this, [this] { StopSignalWatch(); }, Qt::QueuedConnection);
            ::ShowCommError();
            return;
        }
        m_s.m_antennaLevel = level;
    }
    if (m_s.m_bWindowShown) {
        m_picture->setPixmap(ResBitmap(StatePictureId(m_s.m_state, m_s.m_antennaLevel)));
    } else {
        UpdateTrayIcon(StateTrayIconId(m_s.m_state, m_s.m_antennaLevel));
    }
}

void CUtilityDlg::ToggleSignalWatch() {
    if (!InitialiseCard()) {
        m_app.m_cardModem.ClosePort();
        return;
    }
    const bool oneShot = m_app.m_config.AntDispOneshot != 0;
    QAction* trayItem = FindMenuCommand(m_trayMenu.get(), ID_TRAY_SIGNAL);
    if (m_s.m_state == Ready) {
        m_s.m_state = SignalWatch;
        m_timerSignalPoll.start();
        if (oneShot) m_timerSignalOneshot.start(m_app.m_config.AntDispOneshotTime * 1000);
        if (trayItem) trayItem->setChecked(true);
        SetSignalButtonText(oneShot ? IDS_SIGNAL_BUTTON_STOP_ONESHOT
                                    : IDS_SIGNAL_BUTTON_STOP_ALWAYS);
        RefreshStateDisplay(true);
    } else if (m_s.m_state == SignalWatch) {
        StopSignalWatch();
    }
}

void CUtilityDlg::StopSignalWatch() {
    if (m_s.m_state != SignalWatch) return;
    m_s.m_state = Ready;
    EndSignalWatchQuietly();
    RefreshStateDisplay(true);
    m_app.m_cardModem.ClosePort();
}

void CUtilityDlg::EndSignalWatchQuietly() {
    m_timerSignalPoll.stop();
    m_timerSignalOneshot.stop();
    if (QAction* trayItem = FindMenuCommand(m_trayMenu.get(), ID_TRAY_SIGNAL))
        trayItem->setChecked(false);
    SetSignalButtonText(m_app.m_config.AntDispOneshot != 0 ? IDS_SIGNAL_BUTTON_ONESHOT
                                                           : IDS_SIGNAL_BUTTON_ALWAYS);
}

void CUtilityDlg::FillEntryCombo() {
    EnsureFactoryEntry(m_app.m_dialup.Store());
    std::vector<std::string> names;
    m_app.m_dialup.Store().ListEntrySlots(names);
    m_s.m_entryNames = {};
    for (std::size_t k = 0; k < names.size() && k < m_s.m_entryNames.size(); ++k)
        m_s.m_entryNames[k] = names[k];
    RefillEntryCombo(m_app.m_dialup.Usage().EntryIndex);
}

void CUtilityDlg::RefillEntryCombo(int slot) {
    m_entryCombo->clear();
    int select = -1;
    for (int k = 0; k < static_cast<int>(m_s.m_entryNames.size()); ++k) {
        if (m_s.m_entryNames[k].empty()) continue;
        m_entryCombo->addItem(Utf8(m_s.m_entryNames[k]));
        if (k <= slot) select = m_entryCombo->count() - 1;
    }
    m_entryCombo->setCurrentIndex(select);
}

void CUtilityDlg::OnDeviceEvents() {
    std::vector<platform::DeviceEvent> events;
    m_devMonitor.Read(events);
    for (const auto& ev : events) OnDeviceChange(ev.event, ev.interfaceName);
}

void CUtilityDlg::OnDeviceChange(std::uint32_t event, const std::string& interfaceName) {
    switch (ReadCardNotification(event, interfaceName, m_app.m_config.PelicanMode != 0)) {
        case CardNotice::Arrival:
            if (m_s.m_state != NoCard) return;
            if (m_s.m_bSuspending) {
                m_s.m_bArrivalWhileSuspended = true;  // brought up after resume
            } else if (!m_preparing) {
                // The preparation's dialogs dispatch further device events: one at a time.
                m_preparing = true;
                HandleCardArrival(true);
                m_preparing = false;
            }
            break;
        case CardNotice::Removal:
            if (m_s.m_state == NoCard) return;
            if (m_s.m_state == OwnConnection || m_s.m_state == ForeignConnection) {
                // The connection's end follows from the dial or the monitor, with its message,
                // result dialog and record; the window then shows that the card is gone.
                m_bCardGoneWhileConnected = true;
                m_app.m_cardModem.ClosePort();
                m_s.m_bPinLockOn = false;
                m_s.m_bDialupUsable = true;
                return;
            }
            if (m_s.m_state == SignalWatch) EndSignalWatchQuietly();
            m_s.m_state = NoCard;
            m_app.m_cardModem.ClosePort();
            m_s.m_bPinLockOn = false;
            m_s.m_bDialupUsable = true;
            UpdateControls();
            break;
        case CardNotice::None:
            break;
    }
}

int CUtilityDlg::OnCardPresence(std::int64_t present) {
    if (present != 0 && m_s.m_state == NoCard && !m_preparing) {
        m_preparing = true;
        HandleCardArrival(false);
        m_preparing = false;
    } else if (present == 0 && (m_s.m_state == OwnConnection || m_s.m_state == ForeignConnection)) {
        m_bCardGoneWhileConnected = true;  // as a removal: the connection's end comes first
    } else if (present == 0 && m_s.m_state != NoCard) {
        m_s.m_state = NoCard;
        UpdateControls();
    }
    return 0;
}

int CUtilityDlg::OnTrayNotify(std::int64_t iconId, std::int64_t mouseMessage) {
    if (iconId != kTrayIconId) return 0;
    if (mouseMessage == WM_LBUTTONUP) {
        RestoreFromTray(true);
        return 1;
    }
    if (mouseMessage == WM_RBUTTONUP) m_trayMenu->popup(QCursor::pos());
    return 0;
}

void CUtilityDlg::OnSessionMessages() {
    for (const auto& m : m_channel.TakeMessages()) {
        if (m.message == WM_TRAYNOTIFY)
            OnTrayNotify(m.wParam, m.lParam);
        else if (m.message == WM_CARD_PRESENCE)
            OnCardPresence(m.wParam);
    }
}

void CUtilityDlg::OnCommand(int id) {
    switch (id) {
        case ID_CARD_SIGNAL:
        case ID_TRAY_SIGNAL:
            ToggleSignalWatch();
            break;
        case ID_TRAY_MAIN:
            RestoreFromTray(true);
            break;
        case ID_CARD_EXIT:
            CloseCommand();
            break;
        case ID_CARD_CONNECT:
        case ID_TRAY_CONNECT:
            ConnectCommand();
            break;
        case ID_CARD_REMOVE:
        case ID_TRAY_REMOVE:
            RemoveCommand();
            break;
        case ID_SET_DIALUP_STATUS:
        case ID_TRAY_STATUS:
            StatusCommand();
            break;
        case ID_SET_HISTORY:
            HistoryCommand();
            break;
        case ID_SET_TOTALS:
            TotalsCommand();
            break;
        case ID_SET_DIALUP:
            DialupSettingsCommand();
            break;
        default:
            OnMenuCommand(id);
            break;
    }
}

void CUtilityDlg::CloseCommand() {
    if (!ConfirmClose()) return;  // a connection of another program is left up
    StopConnectionMonitor();
    RecordEndedConnection();
    m_channelNotifier.reset();
    m_channel.Close();
    hide();
    QApplication::quit();
}

void CUtilityDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    CloseCommand();
}

void CUtilityDlg::reject() {}

void CUtilityDlg::MinimiseToTray(bool animate) {
    m_tray.MinimiseToTray(animate);
    m_s.m_bWindowShown = m_tray.IsWindowShown();
}

void CUtilityDlg::RestoreFromTray(bool animate) {
    m_tray.RestoreFromTray(animate);
    m_s.m_bWindowShown = true;
    RefreshStateDisplay(false);
}

void CUtilityDlg::UpdateTrayIcon(int iconId) {
    m_trayIcon.ResetTipField();
    m_trayIcon.ModifyStateIcon(iconId);
}

void CUtilityDlg::BringToFront() {
    if (!m_initialised) return;  // during its own initialisation the window asks for nothing
    if (isVisible()) ::BringToFront(*this);
}

void CUtilityDlg::RaiseAndRestore() {
    BringToFront();
    if (!m_s.m_bWindowShown || isMinimized()) RestoreFromTray(true);
}

int CUtilityDlg::ShowMessage(int captionId, int textId, unsigned style) {
    return ::ShowMessage(m_initialised ? this : nullptr, captionId, textId, style);
}

void CUtilityDlg::ShowCommError() {
    ::ShowCommError();
}

int CUtilityDlg::RunPinDialog(int remaining, std::string& pin) {
    CAuthPinDlg dlg(remaining);
    const int rc = dlg.DoModal();
    pin = dlg.m_strPin;
    return rc;
}

int CUtilityDlg::RunPukDialog(int remaining, std::string& puk, std::string& newPin) {
    CAuthPukDlg dlg(remaining);
    const int rc = dlg.DoModal();
    puk = dlg.m_strPuk;
    newPin = dlg.m_strNewPin;
    return rc;
}

int CUtilityDlg::RunSyncApnDialog(std::array<std::string, 10>& cardApns) {
    ApnSyncTarget target{m_app.m_cardModem, m_app.m_dialup, m_app.m_strPortName, cardApns};
    CSyncApnDlg dlg(target, this);
    return dlg.DoModal();
}

