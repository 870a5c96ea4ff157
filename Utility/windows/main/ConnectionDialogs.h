#pragma once
// The connection controller's view in the main window: the connecting, disconnecting, status
// and result dialogs, the connection's controls of the window (the entry combo, buttons 1018,
// 1019 and 1038, the figures 1040, 1042 and 1044, the connect items of both menus), the tray's
// icon and tip, and the message boxes the window owns.
#include <string>

#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "windows/main/ConnectionView.h"
#include "windows/usage/CCfgDialupStatusDlg.h"

class CUsageAccount;
class CardDialogs;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;
class TrayController;

// The window's controls that show the connection.
struct ConnectionControls {
    QWidget* window = nullptr;
    QComboBox* entryCombo = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* signalButton = nullptr;
    QLabel* entryText = nullptr;
    QLabel* timeText = nullptr;
    QLabel* volumeText = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* trayMenu = nullptr;
};

class ConnectionDialogs : public ConnectionView {
public:
    ConnectionDialogs(const CUsageAccount& usage, CardDialogs& boxes, TrayController& tray);

    // The window's controls, once it has built them.
    void SetControls(const ConnectionControls& controls) { c_ = controls; }
    // The status command (menu item 32797, tray item 32810): the dialog unless it is open.
    void RunStatus();

    std::string ChosenEntry() const override;
    bool ChooseEntryAgain(const std::string& name) override;
    int ShowMessage(int captionId, int textId, unsigned style) override;
    int ShowTextMessage(int captionId, const QString& text, unsigned style) override;
    RoamingAnswer AskRoamingDial(const std::string& entry) override;
    void ShowDetailedMessage(int captionId, const QString& text, const QString& detail,
                             unsigned style) override;
    void ShowCommError() override;
    void BringToFront() override;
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
    bool WindowShown() const override;
    bool IsMinimised() const override;
    void PutAwayInTray() override;
    void HideAway() override;
    void ShowConnectedInTray(const std::string& entry) override;
    void ShowConnectionEnded() override;
    void ShowConnectionTip(const std::string& tip) override;
    void ShowForecastLine(const std::string& line) override;
    void ShowDefaultTip() override;

private:
    const CUsageAccount& usage_;
    CardDialogs& boxes_;
    TrayController& tray_;
    ConnectionControls c_;
    CDialupConnectingDlg connecting_;
    CDialupDisconnectingDlg disconnecting_;
    CCfgDialupStatusDlg status_;
};
