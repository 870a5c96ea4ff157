#pragma once
// The application object: owns every long-lived object, runs the start-up checks, and builds the
// main window with its controllers, giving each what it works with. Exactly one exists while the
// utility runs.
#include <memory>
#include <string>

#include "cardlink/CCardModem.h"
#include "common/DataPaths.h"
#include "common/UtilityConfig.h"
#include "dialup/CDialupManager.h"
#include "platform/files/InstanceLock.h"
#include "windows/kit/EventLoopPause.h"
#include "windows/main/QuitSignalWatch.h"

class CUtilityDlg;
class CardCommands;
class CardController;
class PowerController;
class TrayController;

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
    // Closes the main window, the history database and the instance lock; the exit code.
    int ExitInstance();

    // A quit signal has come, also one during start-up (then the main loop is not begun).
    bool QuitRequested() const { return m_quitSignals.Requested(); }
    // How long a second start waits for the first copy's initialisation (before InitInstance).
    void SetInstanceWait(int ms) { m_instanceWaitMs = ms; }

    // The long-lived objects, and after a successful InitInstance the main window with its
    // controllers, as tests and the start-up benchmark look at them.
    cardlink::CCardModem& CardModem() { return m_cardModem; }
    CDialupManager& Dialup() { return m_dialup; }
    const CUtilityConfig& Config() const { return m_config; }
    CUtilityDlg* MainWindow() const;
    CardController& Card();
    CardCommands& Commands();
    TrayController& Tray();
    PowerController& Power();

private:
    bool TakeInstanceLock();

    // The windows' thread pauses in a local event loop (a card still busy, a port tried again).
    EventLoopPause m_pause;
    // SIGINT, SIGTERM and SIGHUP from the start: the plain quit until the main window takes them.
    QuitSignalWatch m_quitSignals{m_pause};
    int m_instanceWaitMs = platform::kInstanceLockWaitMs;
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

    // The main window, its controllers and what they watch (CUtilityApp.cpp).
    struct MainParts;
    std::unique_ptr<MainParts> m_main;
};
