#include "windows/app/CUtilityApp.h"

#include <cstdio>

#include "BuildSettings.h"
#include "windows/rules/CommandLine.h"
#include "windows/rules/GuestCheck.h"
#include "windows/kit/MessageBox.h"
#include "dialup/StoreProblem.h"
#include "common/SettingsFile.h"
#include "usage/UsageSettings.h"
#include "cardlink/CardDetection.h"
#include "cardlink/KnownModems.h"
#include "cardlink/OsClass.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/rules/WindowMessages.h"
#include "platform/process/SessionChannel.h"
#include "res/StringIds.h"

namespace {
CUtilityApp* g_app = nullptr;
constexpr const char* kCardModemName = "VOLANTE ZR5KA Modem";
}  // namespace

CUtilityApp::CUtilityApp() {
    g_app = this;
}

CUtilityApp::~CUtilityApp() {
    m_pMainWnd.reset();
    if (g_app == this) g_app = nullptr;
}

CUtilityApp* CUtilityApp::Instance() {
    return g_app;
}

bool CUtilityApp::TakeInstanceLock() {
    using platform::InstanceLockResult;
    const InstanceLockResult r = m_hInstanceMutex.Acquire(
        platform::InstanceLockFolder(), platform::kInstanceLockName, m_instanceWaitMs);
    if (platform::ContinuesAsFirst(r)) return true;
    if (r == InstanceLockResult::kAnotherInstance) {
        // The first copy is ready: its window is reached through this session's channel. When
        // it is not there, the copy runs in another session.
        const std::string path = platform::SessionChannelPath(kMainWindowClass);
        if (!platform::PostSessionMessage(path, {WM_TRAYNOTIFY, kTrayIconId, WM_LBUTTONUP}))
            ShowMessage(nullptr, IDS_MULTI_USER_CAPTION, IDS_MULTI_USER_TEXT, MB_ICONWARNING);
    } else if (r == InstanceLockResult::kAccessDenied) {
        ShowMessage(nullptr, IDS_MULTI_USER_CAPTION, IDS_MULTI_USER_TEXT, MB_ICONWARNING);
    }
    // Timed out or failed: stop silently.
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
                        m_config.PelicanMode);
    if (const std::string why = StoreProblem(m_dialup.Store()); !why.empty()) {
        std::fprintf(stderr, "zr5ka-utility: %s\n", why.c_str());
        ShowWriteError();  // the store's error, before the entries are offered
    }
    // A history that cannot be opened leaves the utility running; the reason stays in
    // LastOpenResult() for the history commands.
    (void)m_dialup.Usage().HistoryDb.Open(m_strMdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
    m_dialup.Usage().ReloadPeriodTotals();

    m_strPortName = LoadPortName(m_strIniPath);
    if (m_strPortName.empty()) FindCardPort(m_strPortName, m_config.PelicanMode != 0);

    m_pMainWnd = std::make_unique<CUtilityDlg>(*this);
    return m_pMainWnd->Create();
}

int CUtilityApp::ExitInstance() {
    m_pMainWnd.reset();
    m_dialup.Usage().HistoryDb.Close();
    m_hInstanceMutex.Close();
    return 0;
}
