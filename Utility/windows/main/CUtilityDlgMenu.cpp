// The main window's settings and help commands: utility settings, PIN check, PIN change, card
// information, help and version.
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QUrl>

#include "windows/main/CCfgUtilityDlg.h"
#include "windows/app/CUtilityApp.h"
#include "windows/rules/HelpFile.h"
#include "windows/kit/MessageBox.h"
#include "common/SettingsFile.h"
#include "windows/main/CAboutDlg.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/rules/CardCommandFrame.h"
#include "windows/kit/Menus.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "windows/security/CCfgPinAuthDlg.h"
#include "windows/security/CCfgPinChangeDlg.h"
#include "windows/security/CHelpCardInfoDlg.h"
#include "windows/rules/CardInfo.h"

bool CUtilityDlg::RunCardCommand(const std::function<void()>& work) {
    return ::RunCardCommand(m_prep, m_app.m_cardModem, m_s, work);
}

void CUtilityDlg::AddSystemMenuItems() {
    // X11 gives a program no system menu of its own; the window's context menu (a right click
    // anywhere on it) carries the item the system menu would have.
    auto* about = new QAction(ResText(IDS_ABOUT_MENU_ITEM), this);
    about->setObjectName(QString::number(kSystemMenuAbout));
    about->setData(kSystemMenuAbout);
    connect(about, &QAction::triggered, this, [this] { OnCommand(kSystemMenuAbout); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool CUtilityDlg::OnMenuCommand(int id) {
    switch (id) {
        case ID_SET_UTILITY:
            UtilitySettingsCommand();
            return true;
        case ID_SET_PIN_LOCK:
            PinLockCommand();
            return true;
        case ID_SET_PIN_CHANGE:
            PinChangeCommand();
            return true;
        case ID_HELP_CARD_INFO:
            CardInfoCommand();
            return true;
        case ID_HELP_HELP:
            HelpCommand();
            return true;
        case ID_HELP_VERSION:
        case kSystemMenuAbout:
            AboutCommand();
            return true;
        default:
            return false;
    }
}

void CUtilityDlg::CardInfoCommand() {
    CardInfo info;
    int result = 0;
    // The port stays open while the signal display runs, also when a query failed: the display
    // goes on using it.
    if (!RunCardCommand([&] { result = ReadCardInfo(m_app.m_cardModem, info); })) return;
    if (result != 0) {
        ShowCommError();
        return;
    }
    CHelpCardInfoDlg dlg;
    dlg.m_strPhoneNumber = info.phoneNumber;
    dlg.m_strVersion = info.version;
    dlg.DoModal();
}

void CUtilityDlg::UtilitySettingsCommand() {
    CCfgUtilityDlg dlg(m_app.m_config, this);
    if (dlg.DoModal() != IDOK) return;
    const CUtilityConfig& c = m_app.m_config;
    // Tray item 32805 and button 1038 take the mode's texts and width at once.
    ApplySignalModeTexts();
    if (c.AntDispOneshot != 0 && m_s.m_state == SignalWatch)
        m_timerSignalOneshot.start(c.AntDispOneshotTime * 1000);
    else if (c.AntDispOneshot == 0)
        m_timerSignalOneshot.stop();  // a running display now runs until it is stopped
    m_menuBar->update();
    // The settings are in force now; a failed write is said, not passed over.
    if (!SaveUtilityConfig(m_app.m_strIniPath, c)) ::ShowWriteError();
    UpdateControls();
}

void CUtilityDlg::PinLockCommand() {
    SetPinCommandRunning(true);
    RunCardCommand([this] {
        CCfgPinAuthDlg dlg(m_app.m_cardModem, this);
        if (dlg.DoModal() != IDOK) return;
        // A card taken out meanwhile is brought up afresh when it comes back.
        if (m_s.m_state == NoCard) return;
        if (dlg.m_bChanged == 0) {
            m_s.m_bPinLockOn = false;
            EnterPukNotEntered();
            return;
        }
        switch (m_app.m_cardModem.GetPinLockState()) {
            case cardlink::kPinLockOff:
                m_s.m_bPinLockOn = false;
                UpdateControls();
                break;
            case cardlink::kPinLockOn:
                m_s.m_bPinLockOn = true;
                UpdateControls();
                break;
            default:
                ShowCommError();
                break;
        }
    });
    SetPinCommandRunning(false);
}

void CUtilityDlg::PinChangeCommand() {
    SetPinCommandRunning(true);
    RunCardCommand([this] {
        if (!m_s.m_bPinLockOn) {
            ShowMessage(IDS_PIN_CHANGE_REFUSED_CAPTION, IDS_PIN_CHANGE_REFUSED_TEXT,
                        MB_ICONWARNING);
            return;
        }
        CCfgPinChangeDlg dlg(m_app.m_cardModem, this);
        if (dlg.DoModal() == IDOK && dlg.m_bChanged == 0 && m_s.m_state != NoCard)
            EnterPukNotEntered();
    });
    SetPinCommandRunning(false);
}

void CUtilityDlg::EnterPukNotEntered() {
    // The PIN got blocked: the PUK is asked for by the next card preparation.
    if (m_s.m_state == SignalWatch) ToggleSignalWatch();
    m_s.m_state = PukNotEntered;
    UpdateControls();
}

void CUtilityDlg::AboutCommand() {
    CAboutDlg dlg(this);
    dlg.DoModal();
}

void CUtilityDlg::HelpCommand() {
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::string path = FindHelpFile(programDir);
    if (path.empty()) {
        ShowMessageText(this, IDS_HELP_CAPTION,
                        ResFormat(IDS_HELP_MISSING_TEXT,
                                  QString::fromStdString(HelpFileCandidates(programDir).front())),
                        MB_ICONWARNING);
        return;
    }
    // The desktop's browser (xdg-open); without one, where the file is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        ShowMessageText(this, IDS_HELP_CAPTION,
                        ResFormat(IDS_HELP_NO_BROWSER_TEXT, QString::fromStdString(path)),
                        MB_ICONINFORMATION);
}
