#pragma once
// The signal page of the totals sheet (電波): the signal level of the kept readings over the
// last hours or days as a line, the registration's roaming stretches shaded, and the
// connections of the history as spans below it on the same time axis. The axis and the points
// come from usage/TimelineChart.h.
#include <QWidget>
#include <vector>

#include "usage/TimelineChart.h"

class CUsageAccount;
class QComboBox;

class CSignalTimelinePage : public QWidget {
    Q_OBJECT
public:
    explicit CSignalTimelinePage(CUsageAccount& account, QWidget* parent = nullptr);

    // The readings and connections shown, as of now, over kTimelineSpanHours[spanIndex].
    void Show(std::vector<SignalReading> readings, std::vector<ConnectionSpan> connections,
              platform::LocalTime now, int spanIndex);
    const TimelineChart& Chart() const { return m_chart; }
    QComboBox* SpanCombo() const { return m_span; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SignalReading> m_readings;
    std::vector<ConnectionSpan> m_connections;
    platform::LocalTime m_now;
    TimelineChart m_chart;
    QComboBox* m_span;
};
