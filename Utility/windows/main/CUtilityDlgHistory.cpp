// The main window's history commands: 32795 the history list, 32796 the totals sheet.
#include "windows/app/CUtilityApp.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"

void CUtilityDlg::HistoryCommand() {
    CCfgHistoryListDlg dlg(m_app.m_dialup.Usage(), m_app.m_strIniPath, this);
    dlg.DoModal();
    if (dlg.m_bHistoryCleared) m_app.m_dialup.Usage().ReloadPeriodTotals();
}

void CUtilityDlg::TotalsCommand() {
    CCfgHistoryTotalSheet sheet(m_app.m_dialup.Usage(), this);
    sheet.DoModal();
}
