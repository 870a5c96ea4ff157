#pragma once
// The application object: owns every long-lived object, runs the start-up checks and creates the
// main window. Exactly one exists while the utility runs.
#include <memory>
#include <string>

#include "common/DataPaths.h"
#include "common/UtilityConfig.h"
#include "cardlink/CCardModem.h"
#include "dialup/CDialupManager.h"
#include "windows/app/QuitSignalWatch.h"
#include "windows/kit/EventLoopPause.h"
#include "platform/files/InstanceLock.h"

class CUtilityDlg;

class CUtilityApp {
public:
    CUtilityApp();
    ~CUtilityApp();
    CUtilityApp(const CUtilityApp&) = delete;
    CUtilityApp& operator=(const CUtilityApp&) = delete;

    // The running application (the platform's accessor), or nullptr.
    static CUtilityApp* Instance();

    // Start-up: true once the main window exists; false ends the process at once.
    bool InitInstance(int argc, const char* const* argv);
    // Closes the history database and the instance lock; the exit code.
    int ExitInstance();

    // Releases the "initialising" part of the single-instance lock (the main window is ready).
    void InitialisationDone() { m_hInstanceMutex.InitialisationDone(); }

    CUtilityDlg* MainWindow() const { return m_pMainWnd.get(); }

    // How long a second start waits for the first copy's initialisation (a setting for tests).
    int m_instanceWaitMs = platform::kInstanceLockWaitMs;

    // The windows' thread pauses in a local event loop (a card still busy, a port tried again).
    EventLoopPause m_pause;
    // SIGINT, SIGTERM and SIGHUP from the start: the plain quit until the main window takes them.
    QuitSignalWatch m_quitSignals;
    platform::InstanceLock m_hInstanceMutex;
    cardlink::CCardModem m_cardModem;
    CDialupManager m_dialup;
    std::string m_strDataFolder;
    std::string m_strIniPath;
    std::string m_strMdbPath;
    std::string m_strPbkPath;
    std::string m_strDatPath;
    std::string m_strPortName;
    CUtilityConfig m_config;
    bool m_bAutoStartLaunch = false;

private:
    bool TakeInstanceLock();
    std::unique_ptr<CUtilityDlg> m_pMainWnd;
};
