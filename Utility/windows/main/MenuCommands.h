#pragma once
// The main menu's commands that open settings, the history and the help: utility settings
// (32790), dial-up settings (32791), history (32795), totals (32796), help (32802) and the
// version (32801, and item 16 of the system menu).
#include <string>

#include "common/UtilityConfig.h"

namespace cardlink {
class CCardModem;
}
class CDialupManager;
class CardCommands;
class CardController;
class QWidget;

class MenuCommands {
public:
    // Item 16 of the system menu, in the window's context menu.
    static constexpr int kSystemMenuAbout = 16;

    MenuCommands(QWidget& window, CardController& card, CardCommands& cardCommands,
                 CDialupManager& dialup, cardlink::CCardModem& modem, const std::string& portName,
                 CUtilityConfig& config, const std::string& iniPath);

    // Runs the command when it is one of these; false for another id.
    bool Run(int id);

    void UtilitySettings();
    // The card brought up and its contexts checked first; the settings file is written whatever
    // the sheet's result, as its entry page may have changed the current entry.
    void DialupSettings();
    void History();
    void Totals();
    void Help();
    void About();

private:
    QWidget& window_;
    CardController& card_;
    CardCommands& cardCommands_;
    CDialupManager& dialup_;
    cardlink::CCardModem& modem_;
    const std::string& portName_;
    CUtilityConfig& config_;
    const std::string& iniPath_;
};
