#pragma once
// The entry page of the totals sheet (接続先別): the entry names of the history
// and the chosen one's time and bytes over the whole history.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CCfgHistoryTotalEntryPage;
}
class CUsageAccount;

class CCfgHistoryTotalEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit CCfgHistoryTotalEntryPage(CUsageAccount& account, QWidget* parent = nullptr);
    ~CCfgHistoryTotalEntryPage() override;

    std::vector<std::string> m_entries;

private:
    void OnInitPage();
    void OnSelChange(int index);

    CUsageAccount* m_pAccount;
    std::unique_ptr<Ui::CCfgHistoryTotalEntryPage> ui_;
};
