#include "windows/usage/CSignalTimelinePage.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>

#include "usage/CUsageAccount.h"

namespace {
const QColor kLevelColour(0x3b, 0x6e, 0xc4);
const QColor kConnectionColour(0x5c, 0xb0, 0x5c);
const QColor kRoamingColour(0xf4, 0xc0, 0xc0);
constexpr int kRoaming = 5;
constexpr int kDefaultSpan = 1;  // 24 hours
}  // namespace

CSignalTimelinePage::CSignalTimelinePage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), m_span(new QComboBox(this)) {
    setObjectName(QStringLiteral("signalTimeline"));
    setMinimumSize(440, 280);
    m_span->setObjectName(QStringLiteral("timelineSpan"));
    m_span->addItems({QStringLiteral("6時間"), QStringLiteral("24時間"), QStringLiteral("7日"),
                      QStringLiteral("31日")});
    m_span->move(8, 4);
    const platform::LocalTime now = platform::LocalNow();
    std::vector<SignalReading> readings;
    std::vector<ConnectionSpan> spans;
    // An unreadable file shows an empty chart; the sheet said why when it opened.
    (void)account.HistoryDb.ReadSignalReadings(TimelinePruneBefore(now), readings);
    (void)account.HistoryDb.ReadConnectionSpans(TimelinePruneBefore(now), spans);
    Show(std::move(readings), std::move(spans), now, kDefaultSpan);
    connect(m_span, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        m_chart = BuildTimelineChart(m_readings, m_connections, m_now, kTimelineSpanHours[index]);
        update();
    });
}

void CSignalTimelinePage::Show(std::vector<SignalReading> readings,
                               std::vector<ConnectionSpan> connections, platform::LocalTime now,
                               int spanIndex) {
    m_readings = std::move(readings);
    m_connections = std::move(connections);
    m_now = now;
    const int index = std::clamp(spanIndex, 0, static_cast<int>(std::size(kTimelineSpanHours)) - 1);
    {
        const QSignalBlocker quiet(m_span);
        m_span->setCurrentIndex(index);
    }
    m_chart = BuildTimelineChart(m_readings, m_connections, m_now, kTimelineSpanHours[index]);
    update();
}

void CSignalTimelinePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    const QFontMetrics fm(font());
    const int line = fm.height();
    const int top = m_span->geometry().bottom() + 8;
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().windowText().color());
    p.drawText(QRect(m_span->geometry().right() + 12, 4, width() - 140, m_span->height()),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("電波状態と接続"));
    p.setFont(font());

    const int left = 8 + fm.horizontalAdvance(QStringLiteral("9")) + 6;
    const int right = width() - 10;
    const int barHeight = line;
    const int axisY = height() - 8 - line - 4 - barHeight - 6;  // below the level area
    const QRect area(left, top + line + 4, right - left, axisY - top - line - 4);
    if (area.width() < 20 || area.height() < 20) return;

    // Legend.
    int x = left;
    auto legend = [&](const QColor& c, const QString& text) {
        p.fillRect(x, top + 2, 14, line - 4, c);
        x += 18;
        p.setPen(palette().windowText().color());
        p.drawText(x, top, fm.horizontalAdvance(text) + 2, line, Qt::AlignVCenter, text);
        x += fm.horizontalAdvance(text) + 14;
    };
    legend(kLevelColour, QStringLiteral("電波レベル"));
    legend(kRoamingColour, QStringLiteral("ローミング"));
    legend(kConnectionColour, QStringLiteral("接続"));

    const auto xOf = [&](double f) { return area.left() + f * area.width(); };
    const auto yOf = [&](int level) {
        return area.bottom() - static_cast<double>(level) / m_chart.topLevel * area.height();
    };
    // Roaming stretches: from a roaming reading to the next reading.
    for (std::size_t i = 0; i < m_chart.points.size(); ++i) {
        if (m_chart.points[i].registration != kRoaming) continue;
        const double to = i + 1 < m_chart.points.size() ? m_chart.points[i + 1].x : 1.0;
        p.fillRect(QRectF(xOf(m_chart.points[i].x), area.top(),
                          std::max(1.0, xOf(to) - xOf(m_chart.points[i].x)), area.height()),
                   kRoamingColour);
    }
    // Level grid and labels.
    p.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
    for (int level = 0; level <= m_chart.topLevel; ++level) {
        const double y = yOf(level);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.drawText(QRectF(2, y - line / 2.0, left - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(level));
    }
    p.setPen(palette().windowText().color());
    p.drawRect(area);
    if (m_chart.points.empty())
        p.drawText(area, Qt::AlignCenter, QStringLiteral("この期間の電波の記録はありません。"));
    // The level as steps: a reading holds until the next.
    if (!m_chart.points.empty()) {
        QPainterPath path;
        path.moveTo(xOf(m_chart.points[0].x), yOf(m_chart.points[0].level));
        for (std::size_t i = 1; i < m_chart.points.size(); ++i) {
            path.lineTo(xOf(m_chart.points[i].x), yOf(m_chart.points[i - 1].level));
            path.lineTo(xOf(m_chart.points[i].x), yOf(m_chart.points[i].level));
        }
        p.setPen(QPen(kLevelColour, 2));
        p.drawPath(path);
    }
    // Connections as spans on the same axis.
    const QRect bars(area.left(), axisY + 4, area.width(), barHeight);
    p.setPen(palette().mid().color());
    p.drawRect(bars);
    for (const TimelineBar& b : m_chart.connections)
        p.fillRect(QRectF(xOf(b.from), bars.top() + 1, std::max(2.0, xOf(b.to) - xOf(b.from)),
                          bars.height() - 1),
                   kConnectionColour);
    // Time axis.
    p.setPen(palette().windowText().color());
    const std::vector<std::string> labels = TimelineAxisLabels(m_chart, 4);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double lx = xOf(static_cast<double>(i) / (labels.size() - 1));
        const QString text = QString::fromStdString(labels[i]);
        const int w = fm.horizontalAdvance(text);
        const double tx = std::clamp(lx - w / 2.0, 0.0, static_cast<double>(width() - w));
        p.drawText(QRectF(tx, bars.bottom() + 4, w + 2, line), Qt::AlignLeft, text);
    }
}
