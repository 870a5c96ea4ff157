#pragma once
// The chart page of the totals sheet (グラフ): bytes sent and received per billing period as
// bars, the estimated charge of each period under the plan in force as a line, oldest left.
#include <QWidget>
#include <vector>

#include "usage/HistoryTotals.h"

class CUsageAccount;

class CHistoryChartPage : public QWidget {
    Q_OBJECT
public:
    explicit CHistoryChartPage(CUsageAccount& account, QWidget* parent = nullptr);

    const std::vector<PeriodUse>& Periods() const { return m_periods; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PeriodUse> m_periods;
};
