#include "windows/main/CUtilityDlg.h"

#include "windows/rules/RoamingRules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "dialup/CDialupManager.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/DialogFrame.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CardCommands.h"
#include "windows/main/CardController.h"
#include "windows/main/CardDialogs.h"
#include "windows/main/ConnectionController.h"
#include "windows/main/ConnectionDialogs.h"
#include "windows/main/MenuCommands.h"
#include "windows/main/PowerController.h"
#include "windows/main/TrayController.h"
#include "windows/rules/ControlEnabling.h"
#include "ui_CUtilityDlg.h"

CUtilityDlg::CUtilityDlg(cardlink::CCardModem& modem, CDialupManager& dialup,
                         const CUtilityConfig& config, CTrayIcon& trayIcon)
    : QDialog(nullptr),
      m_modem(modem),
      m_dialup(dialup),
      m_config(config),
      m_trayIcon(trayIcon),
      ui_(std::make_unique<Ui::CUtilityDlg>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("CUtilityDlg"));
    setProperty("templateId", 102);
    setWindowTitle(ResText(IDS_PRODUCT_NAME));
    setWindowIcon(ResIcon(128));
    // A small fixed window: no size or maximise items.
    SetDialogFrame(*this, DialogFrame::kMainWindow);
    BuildControls();
}

CUtilityDlg::~CUtilityDlg() = default;

void CUtilityDlg::BuildControls() {
    m_menuBar = new QMenuBar(this);
    BuildMainMenu(m_menuBar);
    layout()->setMenuBar(m_menuBar);
    ui_->picture->setPixmap(ResBitmap(156));
    ui_->connectButton->setText(ResText(IDS_BUTTON_CONNECT));
    ui_->signalButton->setText(ResText(IDS_SIGNAL_BUTTON_ONESHOT));

    // The buttons act only while the window is shown; then they are the menu commands.
    const std::pair<QPushButton*, int> commands[] = {{ui_->connectButton, ID_CARD_CONNECT},
                                                     {ui_->removeButton, ID_CARD_REMOVE},
                                                     {ui_->signalButton, ID_CARD_SIGNAL}};
    for (auto [button, id] : commands)
        connect(button, &QPushButton::clicked, this, [this, id = id] {
            if (m_tray->WindowShown()) OnCommand(id);
        });
    connect(m_menuBar, &QMenuBar::triggered, this,
            [this](QAction* a) { OnCommand(a->data().toInt()); });

    // X11 gives a program no system menu of its own; the window's context menu (a right click
    // anywhere on it) carries the item the system menu would have.
    auto* about = new QAction(ResText(IDS_ABOUT_MENU_ITEM), this);
    about->setObjectName(QStringLiteral("aboutCommand"));
    about->setData(MenuCommands::kSystemMenuAbout);
    connect(about, &QAction::triggered, this,
            [this] { OnCommand(MenuCommands::kSystemMenuAbout); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool CUtilityDlg::Create(const MainWindowParts& parts, bool startInTray) {
    m_card = &parts.card;
    m_cardCommands = &parts.cardCommands;
    m_cardDialogs = &parts.cardDialogs;
    m_menuCommands = &parts.menuCommands;
    m_tray = &parts.tray;
    m_power = &parts.power;
    m_connection = &parts.connection;
    m_connectionDialogs = &parts.connectionDialogs;
    connect(m_card, &CardController::controlsChanged, this, &CUtilityDlg::ShowControls);
    connect(m_card, &CardController::displayChanged, this, [this](std::int32_t state, int level) {
        if (m_tray->WindowShown()) ui_->picture->setPixmap(ResBitmap(StatePictureId(state, level)));
    });
    connect(m_card, &CardController::registrationChanged, this,
            [this](cardlink::Registration r) { ShowRegistration(r); });
    connect(m_card, &CardController::entriesChanged, this, &CUtilityDlg::RefillEntryCombo);
    connect(m_card, &CardController::signalWatchChanged, this, &CUtilityDlg::ShowSignalWatch);
    connect(m_card, &CardController::signalModeChanged, this, [this] {
        ApplySignalModeTexts();
        m_menuBar->update();
    });
    connect(m_power, &PowerController::ending, this, &QWidget::hide);

    // The signal display is started from button 1038 and the tray menu, not the card menu.
    if (QAction* signal = FindMenuCommand(m_menuBar, ID_CARD_SIGNAL))
        for (QMenu* m : m_menuBar->findChildren<QMenu*>()) m->removeAction(signal);
    m_trayMenu = std::make_unique<QMenu>();
    BuildTrayMenu(m_trayMenu.get());
    connect(m_trayMenu.get(), &QMenu::triggered, this,
            [this](QAction* a) { OnCommand(a->data().toInt()); });
    m_trayIcon.SetMenu(m_trayMenu.get());
    parts.connectionDialogs.SetControls({this, ui_->entryCombo, ui_->connectButton,
                                         ui_->removeButton, ui_->signalButton, ui_->entryText,
                                         ui_->timeText, ui_->volumeText, m_menuBar,
                                         m_trayMenu.get()});

    if (startInTray) m_tray->MinimiseToTray(false);
    ApplySignalModeTexts();
    m_card->ReadEntryNames();
    m_card->Start();

    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!startInTray || m_tray->WindowShown()) show();

    m_connection->SettleLeftConnections();
    m_connection->StartMonitor();
    m_power->Start();
    m_cardDialogs->SetWindowReady();
    return true;
}

void CUtilityDlg::ApplySignalModeTexts() {
    const bool oneShot = m_config.AntDispOneshot != 0;
    const bool watching = m_card->State().m_state == SignalWatch;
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
        ui_->signalButton->setText(ResText(id));
        width = std::max(width, ui_->signalButton->sizeHint().width());
    }
    ui_->signalButton->setFixedWidth(width);
    ui_->signalButton->setText(ResText(watching ? running : idle));
}

void CUtilityDlg::ShowRegistration(cardlink::Registration registration) {
    ui_->registrationText->setText(QString::fromStdString(RegistrationWord(registration)));
    // Roaming stands out: it may cost more.
    ui_->registrationText->setStyleSheet(registration == cardlink::Registration::Roaming
                                             ? QStringLiteral("color: #c00000; font-weight: bold;")
                                             : QString());
}

void CUtilityDlg::ShowSignalWatch(bool running) {
    if (QAction* trayItem = FindMenuCommand(m_trayMenu.get(), ID_TRAY_SIGNAL))
        trayItem->setChecked(running);
    const bool oneShot = m_config.AntDispOneshot != 0;
    const int text =
        running ? (oneShot ? IDS_SIGNAL_BUTTON_STOP_ONESHOT : IDS_SIGNAL_BUTTON_STOP_ALWAYS)
                : (oneShot ? IDS_SIGNAL_BUTTON_ONESHOT : IDS_SIGNAL_BUTTON_ALWAYS);
    ui_->signalButton->setText(ResText(text));
}

void CUtilityDlg::ShowControls() {
    const MainWindowState& s = m_card->State();
    const ControlEnabling e = ComputeControlEnabling(s.m_state, s.m_bDialupUsable, s.m_bPinLockOn);
    ui_->connectButton->setEnabled(e.connectButton);
    ui_->removeButton->setEnabled(e.removeButton);
    ui_->signalButton->setEnabled(e.signalButton);
    ui_->entryLabel->setEnabled(e.connectionLabel);
    ui_->timeLabel->setEnabled(e.statusLabels);
    ui_->volumeLabel->setEnabled(e.statusLabels);
    if (!e.keepStatusTexts) {
        ui_->entryText->clear();
        ui_->timeText->clear();
        ui_->volumeText->clear();
    }
    ui_->entryText->setVisible(e.entryTextShown);
    ui_->entryCombo->setVisible(e.comboShown);
    ui_->entryCombo->setEnabled(e.comboShown);
    if (e.refillCombo) RefillEntryCombo(m_dialup.Usage().EntryIndex);

    for (auto [id, on] : MainMenuEnabling(e))
        if (QAction* a = FindMenuCommand(m_menuBar, id)) a->setEnabled(on);
    for (auto [id, on] : TrayMenuEnabling(e))
        if (QAction* a = FindMenuCommand(m_trayMenu.get(), id)) a->setEnabled(on);
}

void CUtilityDlg::RefillEntryCombo(int slot) {
    const auto& names = m_card->State().m_entryNames;
    ui_->entryCombo->clear();
    int select = -1;
    for (int k = 0; k < static_cast<int>(names.size()); ++k) {
        if (names[k].empty()) continue;
        ui_->entryCombo->addItem(QString::fromStdString(names[k]));
        if (k <= slot) select = ui_->entryCombo->count() - 1;
    }
    ui_->entryCombo->setCurrentIndex(select);
}

void CUtilityDlg::OnCommand(int id) {
    switch (id) {
        case ID_CARD_SIGNAL:
        case ID_TRAY_SIGNAL:
            m_card->ToggleSignalWatch();
            break;
        case ID_CARD_ENTER_CODE:
            m_card->AskForCodeAgain();
            break;
        case ID_TRAY_MAIN:
            m_tray->RestoreFromTray(true);
            break;
        case ID_CARD_EXIT:
            CloseCommand();
            break;
        case ID_CARD_CONNECT:
        case ID_TRAY_CONNECT:
            m_connection->ConnectCommand();
            break;
        case ID_CARD_REMOVE:
        case ID_TRAY_REMOVE:
            m_cardCommands->Remove();
            break;
        case ID_SET_DIALUP_STATUS:
        case ID_TRAY_STATUS:
            m_connectionDialogs->RunStatus();
            break;
        case ID_SET_PIN_LOCK:
            m_cardCommands->PinLock();
            break;
        case ID_SET_PIN_CHANGE:
            m_cardCommands->PinChange();
            break;
        case ID_HELP_CARD_INFO:
            m_cardCommands->CardInfo();
            break;
        default:
            m_menuCommands->Run(id);
            break;
    }
}

void CUtilityDlg::CloseCommand() {
    if (!m_connection->ConfirmClose()) return;  // a connection of another program is left up
    m_power->Quit();
}

void CUtilityDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    CloseCommand();
}

void CUtilityDlg::reject() {}
