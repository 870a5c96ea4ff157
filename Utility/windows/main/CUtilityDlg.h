#pragma once
// The main window (template 102): the card's state picture, the connection to use, time and
// volume on line, and the connect, remove and signal buttons. It owns the card life cycle.
#include <QDialog>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "windows/main/ConnectionCardSide.h"
#include "windows/main/ConnectionController.h"
#include "windows/main/ConnectionView.h"
#include "windows/rules/CardPreparation.h"
#include "windows/usage/CCfgDialupStatusDlg.h"
#include "windows/rules/CardPreparationHost.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/CTrayWindow.h"
#include "windows/rules/MainWindowState.h"
#include "windows/main/PowerEvents.h"
#include "platform/devices/DeviceMonitor.h"
#include "platform/process/SessionChannel.h"

class CUtilityApp;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSocketNotifier;

class CUtilityDlg : public QDialog,
                    public ICardPreparationHost,
                    public ConnectionView,
                    public ConnectionCardSide {
    Q_OBJECT
public:
    explicit CUtilityDlg(CUtilityApp& app);
    ~CUtilityDlg() override;

    // Window initialisation; true when the window exists (it is then shown unless it starts in
    // the tray).
    bool Create();

    void UpdateControls() override;
    void RefreshStateDisplay(bool poll);
    void ToggleSignalWatch();
    // Ends a running signal display without touching the card first (after a failed read the
    // card may be gone; asking it again would only bring a second message).
    void StopSignalWatch();
    void FillEntryCombo();
    void RefillEntryCombo(int slot) override;

    bool InitialiseCard() { return m_prep.InitialiseCard(); }
    bool CheckApnSync() { return m_prep.CheckApnSync(); }
    bool HandleCardArrival(bool discover) { return m_prep.HandleCardArrival(discover); }
    // The frame of every card command (mainwnd/CardCommandFrame.h): the card brought up, work,
    // the port closed unless the signal display runs. False when the card did not come up.
    bool RunCardCommand(const std::function<void()>& work);

    // Messages from outside the window.
    int OnTrayNotify(std::int64_t iconId, std::int64_t mouseMessage);
    int OnCardPresence(std::int64_t present);
    // A device-interface notification (arrival or removal of a modem interface).
    void OnDeviceChange(std::uint32_t event, const std::string& interfaceName);

    // Connecting and disconnecting: the connection controller's.
    ConnectionController& Connection() { return m_connection; }
    void ConnectCommand() { m_connection.ConnectCommand(); }
    void RemoveCommand();
    void StatusCommand();
    // The history list and the totals sheet (CUtilityDlgHistory.cpp).
    void HistoryCommand();
    void TotalsCommand();
    // The machine's sleep and the end of the session (CUtilityDlgPower.cpp).
    void OnSleepSignal(bool start);
    void OnShutdownSignal(bool start);
    // What the end of the session does with a connection of the utility's own: recorded once
    // with now as its end and hung up at once, without a dialog.
    void EndSession() { m_connection.EndSession(); }
    // The block on sleep follows the PIN commands and the dial-up settings.
    void UpdateSleepBlock();
    void SetPinCommandRunning(bool running);

    // The tray: the window is put away there or brought back.
    void MinimiseToTray(bool animate);
    void RestoreFromTray(bool animate);

    // The card members as they stand; only the window and its card preparation change them.
    const MainWindowState& WindowState() const { return m_s; }
    CTrayIcon& TrayIcon() { return m_trayIcon; }
    QMenu& TrayMenu() { return *m_trayMenu; }

    // ICardPreparationHost
    void BringToFront() override;
    int ShowMessage(int captionId, int textId, unsigned style) override;
    void ShowCommError() override;
    int RunPinDialog(int remaining, std::string& pin) override;
    int RunPukDialog(int remaining, std::string& puk, std::string& newPin) override;
    int RunSyncApnDialog(std::array<std::string, 10>& cardApns) override;
    void RaiseAndRestore() override;

    // ConnectionView (the rest are ICardPreparationHost's of the same name)
    std::string ChosenEntry() const override;
    bool ChooseEntryAgain(const std::string& name) override;
    int ShowTextMessage(int captionId, const QString& text, unsigned style) override;
    void ShowDetailedMessage(int captionId, const QString& text, const QString& detail,
                             unsigned style) override;
    int RunConnecting() override;
    bool ConnectingShown() const override;
    void SetConnectingText(const QString& text) override;
    void FinishConnecting() override;
    void CancelConnecting() override;
    void RunDisconnecting() override;
    bool DisconnectingShown() const override;
    void FinishDisconnecting() override;
    void ShowResult(bool includeRunning) override;
    bool StatusShown() const override;
    void RefreshStatus() override;
    void CloseStatus() override;
    void SetConnectTexts(bool connected) override;
    void SetConnectButtonEnabled(bool enabled) override;
    void EnableCommandButtons() override;
    void ShowFigures(const std::string& entry, const std::string& time,
                     const std::string& volume) override;
    bool IsMinimised() const override;
    void PutAwayInTray() override;
    void HideAway() override;
    void ShowConnectedInTray(const std::string& entry) override;
    void ShowConnectionEnded() override;
    void ShowConnectionTip(const std::string& tip) override;
    void ShowDefaultTip() override;

    // ConnectionCardSide (the rest are the window's members of the same name)
    MainWindowState& SharedState() override { return m_s; }
    void ClosePort() override;
    int ReadSignalLevel(int& level) override;
    bool TakeCardGoneWhileConnected() override;

protected:
    void reject() override;  // Escape does nothing
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests put the window into a state the card cannot bring it to in time (a connection up).
    friend struct MainWindowTestSeam;

    void BuildControls();
    void ApplySignalModeTexts();
    void SetSignalButtonText(int stringId);
    void EndSignalWatchQuietly();
    void OnCommand(int id);
    // The settings and help menu commands (CUtilityDlgMenu.cpp); false for another id.
    bool OnMenuCommand(int id);
    void CardInfoCommand();
    void UtilitySettingsCommand();
    void PinLockCommand();
    void PinChangeCommand();
    void EnterPukNotEntered();
    void AboutCommand();
    void HelpCommand();
    // Item 16 of the system menu, in the window's context menu.
    static constexpr int kSystemMenuAbout = 16;
    void AddSystemMenuItems();
    // Dial-up settings (CUtilityDlgDialupSettings.cpp).
    void DialupSettingsCommand();
    void OnSessionMessages();
    void OnDeviceEvents();
    void CloseCommand();
    void StartPowerEvents();
    void SettleLeftConnections() { m_connection.SettleLeftConnections(); }
    void Suspend();
    void Resume();
    // Ends the utility without a question (a quit signal, shutdown).
    void QuitNow();
    void UpdateTrayIcon(int iconId);
    void StartConnectionMonitor() { m_connection.StartMonitor(); }
    void StopConnectionMonitor() { m_connection.StopMonitor(); }
    void RecordEndedConnection() { m_connection.RecordEndedConnection(); }
    bool ConfirmClose() { return m_connection.ConfirmClose(); }

    CUtilityApp& m_app;
    MainWindowState m_s;
    CCardPreparation m_prep;

    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
    // The tray icon before the window's life in the tray: a window destroyed in the tray takes
    // its icon with it.
    CTrayIcon m_trayIcon;
    CTrayWindow m_tray;
    QLabel* m_picture = nullptr;             // 1037
    QLabel* m_entryLabel = nullptr;          // 1039
    QComboBox* m_entryCombo = nullptr;       // 1057
    QLabel* m_entryText = nullptr;           // 1040
    QLabel* m_timeLabel = nullptr;           // 1041
    QLabel* m_timeText = nullptr;            // 1042
    QLabel* m_volumeLabel = nullptr;         // 1043
    QLabel* m_volumeText = nullptr;          // 1044
    QPushButton* m_connectButton = nullptr;  // 1018
    QPushButton* m_removeButton = nullptr;   // 1019
    QPushButton* m_signalButton = nullptr;   // 1038

    QTimer m_timerSignalPoll;     // 1
    QTimer m_timerSignalOneshot;  // 2
    CDialupConnectingDlg m_connectingDlg;
    CDialupDisconnectingDlg m_disconnectingDlg;
    CCfgDialupStatusDlg m_statusDlg;
    // The connection side (its timer is timer 3).
    ConnectionController m_connection;
    // The card was removed while a connection was up or being dialled.
    bool m_bCardGoneWhileConnected = false;

    platform::SessionChannelServer m_channel;
    std::unique_ptr<QSocketNotifier> m_channelNotifier;
    platform::DeviceMonitor m_devMonitor;
    std::vector<std::unique_ptr<QSocketNotifier>> m_devNotifiers;
    CPowerEvents m_power;
    bool m_initialised = false;
    bool m_preparing = false;  // a card preparation runs (its dialogs dispatch device events)
};
