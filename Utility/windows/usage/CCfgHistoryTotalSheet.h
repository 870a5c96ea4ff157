#pragma once
// The totals sheet (caption string 147): the month page, the entry page, the chart page, the
// forecast page and the signal timeline page.
// Its Cancel button is hidden and its OK button moved 60 pixels to the left; OK closes it.
// It changes nothing.
#include <QDialog>

class CUsageAccount;
class CCfgHistoryTotalMonthPage;
class CCfgHistoryTotalEntryPage;
class CHistoryChartPage;
class CForecastPage;
class CSignalTimelinePage;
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
    CSignalTimelinePage* SignalPage() const { return m_signal; }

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
    CSignalTimelinePage* m_signal;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_warned = false;
};
