#pragma once
// The main window: the card's state picture, the connection to use, time and
// volume on line, and the connect, remove and signal buttons. A view over the controllers: it
// shows their state and hands them the user's commands.
#include <QDialog>

#include "cardlink/CardAnswers.h"
#include <cstdint>
#include <memory>

#include "common/UtilityConfig.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;
class CTrayIcon;
class CardCommands;
class CardController;
class CardDialogs;
class ConnectionController;
class ConnectionDialogs;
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
    ConnectionController& connection;
    ConnectionDialogs& connectionDialogs;
};

class CUtilityDlg : public QDialog {
    Q_OBJECT
public:
    CUtilityDlg(cardlink::CCardModem& modem, CDialupManager& dialup, const CUtilityConfig& config,
                CTrayIcon& trayIcon);
    ~CUtilityDlg() override;

    // Window initialisation with its controllers; true when the window exists (it is then
    // shown unless it starts in the tray).
    bool Create(const MainWindowParts& parts, bool startInTray);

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
    // The registration's word under the state picture (圏外, ローミング, ...).
    void ShowRegistration(cardlink::Registration registration);
    void OnCommand(int id);
    void CloseCommand();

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
    ConnectionController* m_connection = nullptr;
    ConnectionDialogs* m_connectionDialogs = nullptr;

    std::unique_ptr<Ui::CUtilityDlg> ui_;
    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
};
