#pragma once
// The history list: every row of the history, sortable by any column; size,
// maximised state and sort order come from GUI_CONFIG and go back there when it closes. Its
// buttons clear the history (then compacted) and export it as CSV.
#include <QDialog>
#include <memory>
#include <string>

#include "usage/HistoryListRules.h"

namespace Ui {
class CCfgHistoryListDlg;
}
class CUsageAccount;
class HistoryHeaderView;
class HistoryTableModel;

class CCfgHistoryListDlg : public QDialog {
    Q_OBJECT
public:
    // account: the application's (its history database); iniPath: the settings file.
    CCfgHistoryListDlg(CUsageAccount& account, std::string iniPath, QWidget* parent = nullptr);
    ~CCfgHistoryListDlg() override;

    // IDOK; m_bHistoryCleared tells the caller to reload the period figures.
    int DoModal();

    bool m_bHistoryCleared = false;
    HistorySortState m_sort;

    HistoryTableModel& Model() { return *model_; }
    HistoryHeaderView& Header() { return *header_; }
    // The export to path without asking for it (the button asks with a file dialog first);
    // true when written, else the error box was shown.
    bool ExportTo(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    void FillList();
    void SetColumnWidths();
    void FitWidthToColumns();
    static constexpr int kMeasuredRows = 2000;
    void ApplySort();
    void OnColumnClick(int column);
    void OnClearHistory();
    void OnExport();
    void SaveSettings();

    CUsageAccount* m_pAccount;
    std::string m_iniPath;
    std::unique_ptr<Ui::CCfgHistoryListDlg> ui_;
    HistoryTableModel* model_;
    HistoryHeaderView* header_;
    bool initialised_ = false;
    bool saved_ = false;
    bool warned_ = false;
};
