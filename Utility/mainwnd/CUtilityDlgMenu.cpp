// The main window's settings and help commands: utility settings, PIN check, PIN change, card
// information, help and version.
#include "app/CUtilityApp.h"
#include "app/MessageBox.h"
#include "mainwnd/CUtilityDlg.h"
#include "mainwnd/CardCommandFrame.h"
#include "res/Menus.h"
#include "security/CHelpCardInfoDlg.h"
#include "security/CardInfo.h"

bool CUtilityDlg::RunCardCommand(const std::function<void()>& work) {
    return ::RunCardCommand(m_prep, m_app.m_cardModem, m_s, work);
}

bool CUtilityDlg::OnMenuCommand(int id) {
    switch (id) {
        case ID_HELP_CARD_INFO:
            CardInfoCommand();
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
