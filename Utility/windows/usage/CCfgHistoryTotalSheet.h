#pragma once
// The totals sheet (caption string 147): the month page, the entry page, the chart page and the
// forecast page.
// Its Cancel button is hidden and its OK button moved 60 pixels to the left; OK closes it.
// It changes nothing.
#include <QDialog>

class CUsageAccount;
class CCfgHistoryTotalMonthPage;
class CCfgHistoryTotalEntryPage;
class CHistoryChartPage;
class CForecastPage;
class QPushButton;
class QTabWidget;

class CCfgHistoryTotalSheet : public QDialog {
    Q_OBJECT
public:
    explicit CCfgHistoryTotalSheet(CUsageAccount& account, QWidget* parent = nullptr);

    int DoModal();

    QTabWidget* Tabs() const { return m_tabs; }
    CCfgHistoryTotalMonthPage* MonthPage() const { return m_month; }
    CCfgHistoryTotalEntryPage* EntryPage() const { return m_entry; }
    CHistoryChartPage* ChartPage() const { return m_chart; }
    CForecastPage* ForecastPage() const { return m_forecast; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    CUsageAccount* m_pAccount;
    QTabWidget* m_tabs;
    CCfgHistoryTotalMonthPage* m_month;
    CCfgHistoryTotalEntryPage* m_entry;
    CHistoryChartPage* m_chart;
    CForecastPage* m_forecast;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_warned = false;
};
