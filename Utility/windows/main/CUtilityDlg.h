#pragma once
// The main window (template 102): the card's state picture, the connection to use, time and
// volume on line, and the connect, remove and signal buttons. A view over the controllers: it
// shows their state and hands them the user's commands.
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "common/UtilityConfig.h"
#include "dialup/ConnectionEvent.h"
#include "platform/process/MessageTarget.h"
#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "windows/main/ConnectionSide.h"
#include "windows/usage/CCfgDialupStatusDlg.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;
class CTrayIcon;
class CardCommands;
class CardController;
class CardDialogs;
class MenuCommands;
class PowerController;
class TrayController;
class QMenu;
class QMenuBar;
namespace Ui {
class CUtilityDlg;
}

// The controllers and commands the window shows and hands the user's commands to.
struct MainWindowParts {
    CardController& card;
    CardCommands& cardCommands;
    CardDialogs& cardDialogs;
    MenuCommands& menuCommands;
    TrayController& tray;
    PowerController& power;
};

class CUtilityDlg : public QDialog, public ConnectionSide {
    Q_OBJECT
public:
    CUtilityDlg(cardlink::CCardModem& modem, CDialupManager& dialup, const CUtilityConfig& config,
                CTrayIcon& trayIcon);
    ~CUtilityDlg() override;

    // Window initialisation with its controllers; true when the window exists (it is then
    // shown unless it starts in the tray).
    bool Create(const MainWindowParts& parts, bool startInTray);

    // The connection (CUtilityDlgConnect.cpp, CUtilityDlgJournal.cpp, CUtilityDlgSession.cpp):
    // one controller of its own later.
    void ConnectCommand();
    void Dial(const std::string& entryName);
    struct EndConnectionOptions {
        bool noResultDialog = false;    // no result dialog (a dial that never came up)
        bool showDisconnected = false;  // tell the user the line was lost
        bool waitHangUp = true;         // wait for the hang-up to finish
        bool withProgress = false;      // with the disconnecting dialog while it runs
    };
    void EndConnection(const EndConnectionOptions& options);
    void RefreshConnectionStatus();
    void StatusCommand();
    // What the monitor and the dial post to the window.
    void OnPosted(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void OnConnectionEvent(ConnectionEvent event);
    void OnRasDialEvent(std::uintptr_t state, std::intptr_t error);
    // ConnectionSide
    void OnCardGoneWhileConnected() override;
    void EndSession() override;
    void CloseForQuit() override;

protected:
    void reject() override;  // Escape does nothing
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // What the card's state makes usable (ControlEnabling), and the connection names.
    void ShowControls();
    void RefillEntryCombo(int slot);
    // The signal display's texts: tray item 32805 and button 1038 (its width by the mode).
    void ApplySignalModeTexts();
    void ShowSignalWatch(bool running);
    void OnCommand(int id);
    void CloseCommand();

    // The connection's own steps.
    void BringToFront();
    int ShowMessage(int captionId, int textId, unsigned style);
    void ShowCommError();
    void SettleLeftConnections();
    void KeepRunningJournal(bool adopted);
    void StartConnectionMonitor();
    void StopConnectionMonitor();
    void RecordEndedConnection();
    // The state a connection's end leaves: no card if it went meanwhile, else the one before.
    std::int32_t TakeStateAfterConnection();
    void SetConnectTexts(bool connected);
    void CloseUnlessWatching();
    bool ConfirmClose();

    // The window's message queue as the dial-up layer sees it.
    struct WindowPoster : platform::MessageTarget {
        explicit WindowPoster(CUtilityDlg& w) : window(w) {}
        void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
        CUtilityDlg& window;
    };

    cardlink::CCardModem& m_modem;
    CDialupManager& m_dialup;
    const CUtilityConfig& m_config;
    CTrayIcon& m_trayIcon;
    CardController* m_card = nullptr;
    CardCommands* m_cardCommands = nullptr;
    CardDialogs* m_cardDialogs = nullptr;
    MenuCommands* m_menuCommands = nullptr;
    TrayController* m_tray = nullptr;
    PowerController* m_power = nullptr;

    std::unique_ptr<Ui::CUtilityDlg> ui_;
    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;

    // The connection's.
    QTimer m_timerConnection;  // 3
    WindowPoster m_poster{*this};
    CDialupConnectingDlg m_connectingDlg;
    CDialupDisconnectingDlg m_disconnectingDlg;
    CCfgDialupStatusDlg m_statusDlg;
    bool m_bEndSessionRecorded = false;
    // A connection came up (ConnectionEvent::Up) and is not in the history yet.
    bool m_bConnectionUnrecorded = false;
    // The card was removed while a connection was up or being dialled.
    bool m_bCardGoneWhileConnected = false;
    std::chrono::steady_clock::time_point m_lastJournalWrite{};
    bool m_journalFailSaid = false;
};
