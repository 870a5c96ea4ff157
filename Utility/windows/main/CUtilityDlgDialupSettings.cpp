// The main window's dial-up settings command (32791): the card brought up, the entries and the
// card's contexts checked (the synchronisation dialog when they differ; after it was given up
// this is the way back to dialling), then the settings sheet. The settings file is written
// whatever the sheet's result, as its entry page may have changed the current entry.
#include "windows/app/CUtilityApp.h"
#include "windows/kit/MessageBox.h"
#include "common/SettingsFile.h"
#include "dialup/ApnSyncTarget.h"
#include "windows/dialup/CCfgDialupSheet.h"
#include "windows/main/CUtilityDlg.h"

void CUtilityDlg::DialupSettingsCommand() {
    bool agree = false;
    const bool ready = RunCardCommand([&] {
        agree = CheckApnSync();
        m_s.m_bDialupUsable = agree;
        UpdateControls();
    });
    if (!ready || !agree) return;

    CDialupManager& dialup = m_app.m_dialup;
    ApnSyncTarget target{m_app.m_cardModem, dialup, m_app.m_strPortName, m_s.m_entryNames};
    CCfgDialupSheet sheet(target, dialup.Usage(), m_app.m_config.PelicanMode != 0, this);
    m_s.m_bDialupSettingsOpen = true;  // sleep is refused meanwhile
    UpdateSleepBlock();
    const int result = sheet.DoModal();
    m_s.m_bDialupSettingsOpen = false;
    UpdateSleepBlock();
    if (result == IDOK) {
        dialup.Usage().RecomputePlan();
        dialup.Usage().ReloadPeriodTotals();
    }
    SaveChargePlan(m_app.m_strIniPath, dialup.Usage());
    RefillEntryCombo(dialup.Usage().EntryIndex);
}
