#include "windows/app/CUtilityApp.h"

#include <cstdio>

#include "BuildSettings.h"
#include "windows/rules/CommandLine.h"
#include "windows/rules/GuestCheck.h"
#include "windows/rules/SetUpMessage.h"
#include "common/DataFolderAccess.h"
#include "windows/kit/MessageBox.h"
#include "dialup/StoreProblem.h"
#include "common/SettingsFile.h"
#include "usage/HistoryOpenMessage.h"
#include "usage/UsageSettings.h"
#include "cardlink/CardDetection.h"
#include "cardlink/KnownModems.h"
#include "cardlink/OsClass.h"
#include "platform/devices/DeviceMonitor.h"
#include "platform/process/SessionChannel.h"
#include "platform/process/SessionMessages.h"
#include "res/StringIds.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/main/CardCommands.h"
#include "windows/main/CardController.h"
#include "windows/main/CardDialogs.h"
#include "windows/main/ConnectionController.h"
#include "windows/main/ConnectionDialogs.h"
#include "windows/main/ConnectionSides.h"
#include "windows/main/DeviceWatch.h"
#include "windows/main/MenuCommands.h"
#include "windows/main/PowerController.h"
#include "windows/main/PowerEvents.h"
#include "windows/main/SessionChannelWatch.h"
#include "windows/main/TrayController.h"

namespace {
CUtilityApp* g_app = nullptr;
constexpr const char* kCardModemName = "VOLANTE ZR5KA Modem";
}  // namespace

// In the order they are built: each is given what it works with; the window first gets the
// parts that need no controller, and its controllers when it is initialised.
struct CUtilityApp::MainParts {
    explicit MainParts(CUtilityApp& app);

    platform::DeviceMonitor devices;
    DeviceWatch deviceWatch;
    SessionChannelWatch channel;
    CPowerEvents logind;
    // Before the window: a window destroyed while in the tray takes its icon with it.
    CTrayIcon trayIcon;
    CUtilityDlg window;
    CTrayWindow trayWindow;
    CardDialogs cardDialogs;
    TrayController tray;
    // Between the card and the connection, which the card, power and connection are made with.
    ConnectionSides sides;
    CardController card;
    CardCommands cardCommands;
    MenuCommands menuCommands;
    PowerController power;
    ConnectionDialogs connectionDialogs;
    ConnectionController connection;
};

CUtilityApp::MainParts::MainParts(CUtilityApp& a)
    : deviceWatch(devices, a.m_pause),
      channel(a.m_pause),
      trayIcon(&ResIcon, ResText(IDS_PRODUCT_NAME).toStdString()),
      window(a.m_cardModem, a.m_dialup, a.m_config, trayIcon),
      trayWindow(window, trayIcon),
      cardDialogs(window, a.m_cardModem, a.m_dialup, a.m_strPortName),
      tray(trayIcon, trayWindow),
      card(a.m_cardModem, a.m_dialup, a.m_strPortName, a.m_config, cardDialogs, sides, deviceWatch,
           a.m_pause),
      cardCommands(card, a.m_cardModem, cardDialogs, a.m_config),
      menuCommands(window, card, cardCommands, a.m_dialup, a.m_cardModem, a.m_strPortName,
                   a.m_config, a.m_strIniPath),
      power(logind, card, sides, a.m_quitSignals, a.m_pause),
      connectionDialogs(a.m_dialup.Usage(), cardDialogs, tray),
      connection(ConnectionController::PartsOf(a.m_dialup), a.m_config, connectionDialogs, sides,
                 a.m_pause) {
    sides.Join(card, connection);
    connection.UseSettingsFile(a.m_strIniPath);
    // Put away on any path (also a tray that turned up late) or shown again, the window shows
    // its state there: the state icon in the tray, the picture in the window.
    QObject::connect(&trayWindow, &CTrayWindow::putAway, &tray, &TrayController::OnPutAway);
    QObject::connect(&tray, &TrayController::placed, &card,
                     [this] { card.RefreshStateDisplay(false); });
    QObject::connect(&card, &CardController::displayChanged, &tray, &TrayController::ShowCardState);
    QObject::connect(&card, &CardController::registrationChanged, &tray,
                     &TrayController::ShowRegistration);
    QObject::connect(&card, &CardController::restoreRequested, &tray,
                     &TrayController::RestoreIfAway);
    QObject::connect(&channel, &SessionChannelWatch::trayNotify, &tray,
                     &TrayController::OnTrayNotify);
    QObject::connect(&channel, &SessionChannelWatch::cardPresence, &card,
                     &CardController::OnCardPresence);
    QObject::connect(&power, &PowerController::ending, &channel, &SessionChannelWatch::Close);
}

CUtilityApp::CUtilityApp() {
    g_app = this;
}

CUtilityApp::~CUtilityApp() {
    m_main.reset();
    if (g_app == this) g_app = nullptr;
}

CUtilityApp* CUtilityApp::Instance() {
    return g_app;
}

bool CUtilityApp::TakeInstanceLock() {
    using platform::InstanceLockResult;
    const InstanceLockResult r = m_hInstanceMutex.Acquire(
        platform::InstanceLockFolder(), platform::kInstanceLockName, m_instanceWaitMs);
    const std::string& why = m_hInstanceMutex.Note().text;
    // Said on standard error whatever follows: the administrator's trace of who holds the lock.
    if (!why.empty()) std::fprintf(stderr, "zr5ka-utility: %s\n", why.c_str());
    if (platform::ContinuesAsFirst(r)) return true;
    if (r == InstanceLockResult::kAnotherInstance) {
        // The first copy is ready: its window is reached through this session's channel. When
        // it is not there, the copy runs in another session.
        const std::string path = platform::SessionChannelPath(kMainWindowClass);
        if (!platform::PostSessionMessage(path, {WM_TRAYNOTIFY, kTrayIconId, WM_LBUTTONUP}))
            ShowMessageDetailed(nullptr, IDS_MULTI_USER_CAPTION, ResText(IDS_MULTI_USER_TEXT),
                                QString::fromStdString(why), MB_ICONWARNING);
    } else if (r == InstanceLockResult::kTimedOut) {
        // Another copy is still starting: it comes up by itself, nothing to show.
    } else {
        // Another user's copy, or a lock file that cannot be used: the box says which.
        ShowMessageDetailed(nullptr, IDS_MULTI_USER_CAPTION, ResText(IDS_MULTI_USER_TEXT),
                            QString::fromStdString(why), MB_ICONWARNING);
    }
    return false;
}

bool CUtilityApp::InitInstance(int argc, const char* const* argv) {
    cardlink::RegisterKnownModems();
    if (!TakeInstanceLock()) return false;

    const DataPaths paths = CurrentDataPaths();
    m_strDataFolder = paths.folder;
    m_strIniPath = paths.ini;
    m_strMdbPath = paths.mdb;
    m_strPbkPath = paths.pbk;
    m_strDatPath = paths.dat;
    PrepareDataFolder(paths);  // start-up goes on when it fails; file operations fail later
    // A user outside the dialling group can keep nothing in the shared folder: the message
    // says why and what to do, once, in place of the bare write error that would follow.
    const DataFolderProblem setUp =
        DataFolderProblemOf(ReadDataFolderAccess(paths.folder, ZR5KA_BUILD_DIAL_GROUP));
    if (setUp != DataFolderProblem::None) {
        const std::string user = CurrentUserName();
        std::fprintf(stderr, "zr5ka-utility: %s\n",
                     DataFolderProblemReason(setUp, paths.folder, ZR5KA_BUILD_DIAL_GROUP, user)
                         .c_str());
        ShowMessageText(nullptr, IDS_WRITE_ERROR_CAPTION,
                        QString::fromStdString(DataFolderProblemMessage(
                            setUp, paths.folder, ZR5KA_BUILD_DIAL_GROUP, user)),
                        MB_ICONERROR);
    }

    LoadUtilityConfig(m_strIniPath, m_config);

    CUtilityCommandLineInfo cmdInfo;
    ParseCommandLine(argc, argv, cmdInfo);
    m_bAutoStartLaunch = cmdInfo.m_bAutoStart;
    if (m_bAutoStartLaunch && m_config.AutoStart == 0) return false;

    if (IsGuestUser()) {
        ShowMessage(nullptr, IDS_GUEST_CAPTION, IDS_GUEST_TEXT, MB_ICONERROR);
        return false;
    }
    if (GetOsClass() < 7) {
        ShowMessage(nullptr, IDS_UNSUPPORTED_OS_CAPTION, IDS_UNSUPPORTED_OS_TEXT, MB_ICONERROR);
        return false;
    }

    LoadChargePlan(m_strIniPath, m_dialup.Usage());
    m_dialup.Initialize(m_strDatPath.c_str(), m_strPbkPath.c_str(), kCardModemName,
                        m_config.AcceptOtherModems);
    if (const std::string why = StoreProblem(m_dialup.Store()); !why.empty()) {
        std::fprintf(stderr, "zr5ka-utility: %s\n", why.c_str());
        // The store's error, before the entries are offered (said already with its cause when
        // the folder is closed to this user).
        if (setUp == DataFolderProblem::None) ShowWriteError();
    }
    // A history that cannot be opened leaves the utility running, said now: connections go
    // unrecorded until it is mended. The reason stays in LastOpenResult() for the history
    // commands and the record's own message.
    const HistoryResult history =
        m_dialup.Usage().HistoryDb.Open(m_strMdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
    if (const std::string why = HistoryUnusableText(m_strMdbPath, history); !why.empty()) {
        std::fprintf(stderr, "zr5ka-utility: %s\n", why.c_str());
        ShowMessage(nullptr, IDS_HISTORY_CAPTION, HistoryOpenMessageId(history), MB_ICONWARNING);
    }
    m_dialup.Usage().ReloadPeriodTotals();

    m_strPortName = LoadPortName(m_strIniPath);
    // With no card found the name stays empty.
    if (m_strPortName.empty())
        m_strPortName = FindCardPort(m_config.AcceptOtherModems != 0).portName;

    m_main = std::make_unique<MainParts>(*this);
    MainParts& m = *m_main;
    // The window of this session, reachable by a second copy and by zr5ka-cli. Dropped: a
    // channel that cannot listen leaves the utility running, unreachable by them; a channel
    // folder passed over (another user's, a link) is said.
    const platform::SessionChannelPlace channel = platform::FindSessionChannel(kMainWindowClass);
    if (!channel.note.empty()) std::fprintf(stderr, "zr5ka-utility: %s\n", channel.note.c_str());
    (void)m.channel.Listen(channel.path);
    m.trayWindow.InstallMinimiseHook();
    const bool startInTray = m_config.IconizedStart == 1 || m_bAutoStartLaunch;
    if (!m.window.Create({m.card, m.cardCommands, m.cardDialogs, m.menuCommands, m.tray, m.power,
                          m.connection, m.connectionDialogs},
                         startInTray))
        return false;
    m_hInstanceMutex.InitialisationDone();
    return true;
}

CUtilityDlg* CUtilityApp::MainWindow() const {
    return m_main ? &m_main->window : nullptr;
}

CardController& CUtilityApp::Card() {
    return m_main->card;
}

CardCommands& CUtilityApp::Commands() {
    return m_main->cardCommands;
}

TrayController& CUtilityApp::Tray() {
    return m_main->tray;
}

PowerController& CUtilityApp::Power() {
    return m_main->power;
}

int CUtilityApp::ExitInstance() {
    m_main.reset();
    (void)m_dialup.Usage().HistoryDb.Close();  // always succeeds: the engine defers it
    m_hInstanceMutex.Close();
    return 0;
}
