// The main window's history commands: 32795 the history list, 32796 the totals sheet.
#include "app/CUtilityApp.h"
#include "mainwnd/CUtilityDlg.h"
#include "usage/CCfgHistoryListDlg.h"
#include "usage/CCfgHistoryTotalSheet.h"

void CUtilityDlg::HistoryCommand() {
    CCfgHistoryListDlg dlg(m_app.m_dialup.Usage, m_app.m_strIniPath, this);
    dlg.DoModal();
    if (dlg.m_bHistoryCleared) m_app.m_dialup.Usage.ReloadPeriodTotals();
}

void CUtilityDlg::TotalsCommand() {
    CCfgHistoryTotalSheet sheet(m_app.m_dialup.Usage, this);
    sheet.DoModal();
}
