#pragma once
// The month page of the totals sheet (月別): the billing periods of the history,
// newest first, and the chosen one's time, bytes, charge under the plan in force and what is
// left of the free allowance and of the way to the cap.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CCfgHistoryTotalMonthPage;
}
class CUsageAccount;

class CCfgHistoryTotalMonthPage : public QWidget {
    Q_OBJECT
public:
    explicit CCfgHistoryTotalMonthPage(CUsageAccount& account, QWidget* parent = nullptr);
    ~CCfgHistoryTotalMonthPage() override;

    std::vector<std::string> m_periods;

private:
    void OnInitPage();
    void OnSelChange(int index);

    CUsageAccount* m_pAccount;
    std::unique_ptr<Ui::CCfgHistoryTotalMonthPage> ui_;
};
