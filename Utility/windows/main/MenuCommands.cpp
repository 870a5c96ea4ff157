#include "windows/main/MenuCommands.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "common/SettingsFile.h"
#include "dialup/ApnSyncTarget.h"
#include "dialup/CDialupManager.h"
#include "res/StringIds.h"
#include "usage/ForecastSettings.h"
#include "windows/dialup/CCfgDialupSheet.h"
#include "windows/kit/Menus.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/CAboutDlg.h"
#include "windows/main/CCfgUtilityDlg.h"
#include "windows/main/CardCommands.h"
#include "windows/main/CardController.h"
#include "windows/rules/HelpFile.h"
#include "windows/usage/CCfgDialupCountPage.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"

MenuCommands::MenuCommands(QWidget& window, CardController& card, CardCommands& cardCommands,
                           CDialupManager& dialup, cardlink::CCardModem& modem,
                           const std::string& portName, CUtilityConfig& config,
                           const std::string& iniPath)
    : window_(window),
      card_(card),
      cardCommands_(cardCommands),
      dialup_(dialup),
      modem_(modem),
      portName_(portName),
      config_(config),
      iniPath_(iniPath) {}

bool MenuCommands::Run(int id) {
    switch (id) {
        case ID_SET_UTILITY:
            UtilitySettings();
            return true;
        case ID_SET_DIALUP:
            DialupSettings();
            return true;
        case ID_SET_HISTORY:
            History();
            return true;
        case ID_SET_TOTALS:
            Totals();
            return true;
        case ID_HELP_HELP:
            Help();
            return true;
        case ID_HELP_VERSION:
        case kSystemMenuAbout:
            About();
            return true;
        default:
            return false;
    }
}

void MenuCommands::UtilitySettings() {
    CCfgUtilityDlg dlg(config_, &window_);
    if (dlg.DoModal() != IDOK) return;
    // Tray item 32805 and button 1038 take the mode's texts and width at once, and a running
    // display the mode's end.
    card_.ApplySignalMode();
    // The settings are in force now; a failed write is said, not passed over.
    if (!SaveUtilityConfig(iniPath_, config_)) ::ShowWriteError();
    card_.UpdateControls();
}

void MenuCommands::DialupSettings() {
    if (!cardCommands_.PrepareDialupSettings()) return;
    ApnSyncTarget target{modem_, dialup_, portName_, card_.CardApns()};
    CCfgDialupSheet sheet(target, dialup_.Usage(), config_.AcceptOtherModems != 0, &window_);
    const int warningDays = LoadForecastSettings(iniPath_).earlyWarningDays;
    sheet.CountPage().SetEarlyWarningDays(warningDays);
    card_.SetDialupSettingsOpen(true);  // sleep is refused meanwhile
    const int result = sheet.DoModal();
    card_.SetDialupSettingsOpen(false);
    if (result == IDOK) {
        dialup_.Usage().RecomputePlan();
        dialup_.Usage().ReloadPeriodTotals();
        // In force now; a failed write is said, not passed over.
        if (sheet.CountPage().EarlyWarningDays() != warningDays &&
            !SaveEarlyWarningDays(iniPath_, sheet.CountPage().EarlyWarningDays()))
            ::ShowWriteError();
    }
    SaveChargePlan(iniPath_, dialup_.Usage());
    card_.RefillEntryNames();
}

void MenuCommands::History() {
    CCfgHistoryListDlg dlg(dialup_.Usage(), iniPath_, &window_);
    dlg.DoModal();
    if (dlg.m_bHistoryCleared) dialup_.Usage().ReloadPeriodTotals();
}

void MenuCommands::Totals() {
    CCfgHistoryTotalSheet sheet(dialup_.Usage(), &window_);
    sheet.DoModal();
}

void MenuCommands::Help() {
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::string path = FindHelpFile(programDir);
    if (path.empty()) {
        ShowMessageText(&window_, IDS_HELP_CAPTION,
                        ResFormat(IDS_HELP_MISSING_TEXT,
                                  QString::fromStdString(HelpFileCandidates(programDir).front())),
                        MB_ICONWARNING);
        return;
    }
    // The desktop's browser (xdg-open); without one, where the file is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        ShowMessageText(&window_, IDS_HELP_CAPTION,
                        ResFormat(IDS_HELP_NO_BROWSER_TEXT, QString::fromStdString(path)),
                        MB_ICONINFORMATION);
}

void MenuCommands::About() {
    CAboutDlg dlg(&window_);
    dlg.DoModal();
}
