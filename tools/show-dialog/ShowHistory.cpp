// The history windows on the data folder of ZR5KA_COMMON_APPDATA (its history and charge plan).
//   history-list                        the history list
//   totals-month | totals-entry | totals-chart | totals-forecast | totals-signal   the totals
//   sheet on that page
#include <QTabWidget>

#include "ShowDialogRegistry.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryFile.h"

namespace {

CUsageAccount& Account() {
    static CUsageAccount account;
    static bool opened = false;
    if (!opened) {
        opened = true;
        const DataPaths paths = CurrentDataPaths();
        LoadChargePlan(paths.ini, account);
        account.RecomputePlan();
        // The pictures show the windows without history when there is none to open.
        (void)OpenHistoryFile(account.HistoryDb, paths.mdb);
        account.ReloadPeriodTotals();
    }
    return account;
}

// With a null run function, main falls back to exec().
const ShownDialogRegistration kList({
    "history-list",
    "CCfgHistoryListDlg (template 173) on the data folder's history",
    [](ShowContext&) -> std::unique_ptr<QDialog> {
        return std::make_unique<CCfgHistoryListDlg>(Account(), CurrentDataPaths().ini);
    },
    nullptr,
});

// The page is a zero-based tab index, selected before the sheet is returned so that a screenshot
// shows it too.
std::unique_ptr<QDialog> Sheet(int page) {
    auto sheet = std::make_unique<CCfgHistoryTotalSheet>(Account());
    sheet->Tabs()->setCurrentIndex(page);
    return sheet;
}

const ShownDialogRegistration kMonth({"totals-month", "CCfgHistoryTotalSheet, month page",
                                      [](ShowContext&) { return Sheet(0); }, nullptr});
const ShownDialogRegistration kEntry({"totals-entry", "CCfgHistoryTotalSheet, entry page",
                                      [](ShowContext&) { return Sheet(1); }, nullptr});
const ShownDialogRegistration kChart({"totals-chart", "CCfgHistoryTotalSheet, chart page",
                                      [](ShowContext&) { return Sheet(2); }, nullptr});
const ShownDialogRegistration kForecast({"totals-forecast",
                                         "CCfgHistoryTotalSheet, forecast page (as of now)",
                                         [](ShowContext&) { return Sheet(3); }, nullptr});
const ShownDialogRegistration kSignal({"totals-signal",
                                       "CCfgHistoryTotalSheet, signal timeline page (as of now)",
                                       [](ShowContext&) { return Sheet(4); }, nullptr});

}  // namespace
