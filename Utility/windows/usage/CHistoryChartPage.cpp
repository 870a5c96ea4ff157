#include "windows/usage/CHistoryChartPage.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "windows/rules/ChartLayout.h"
#include "usage/CUsageAccount.h"

namespace {

const QColor kSentColour(0x3b, 0x6e, 0xc4);
const QColor kReceivedColour(0x5c, 0xb0, 0x5c);
const QColor kChargeColour(0xe0, 0x7b, 0x00);

QString Number(double v) {
    return QString::fromStdString(ChartTickText(v));
}

// "5/21" and, where the year is new, the year below it.
void PeriodLabel(const std::string& range, bool withYear, QString& day, QString& year) {
    const QString first = QString::fromStdString(range.substr(0, 10));
    day = QString::number(first.mid(5, 2).toInt()) + "/" + QString::number(first.mid(8, 2).toInt());
    year = withYear ? first.left(4) : QString();
}

}  // namespace

CHistoryChartPage::CHistoryChartPage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), m_periods(ReadPeriodUse(account)) {
    setObjectName(QStringLiteral("historyChart"));
    setProperty("templateId", 2040);
    setMinimumSize(440, 280);
}

void CHistoryChartPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    const QFontMetrics fm(font());
    const int line = fm.height();
    QRect area = rect().adjusted(8, 6, -8, -6);
    const ChartRows rows = LayOutChartRows(area.top(), area.bottom(), line, 2);

    p.setPen(palette().windowText().color());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(area.left(), rows.titleTop, area.width(), line), Qt::AlignHCenter,
               ResText(IDS_HISTORY_CHART_TITLE));
    p.setFont(font());
    if (m_periods.empty()) {
        p.drawText(area, Qt::AlignCenter, ResText(IDS_HISTORY_CHART_EMPTY));
        return;
    }

    std::int64_t maxBytes = 0;
    std::int32_t maxCharge = 0;
    bool anyCharge = false;
    for (const auto& u : m_periods) {
        maxBytes = std::max({maxBytes, u.sent, u.received});
        if (u.charge >= 0) {
            anyCharge = true;
            maxCharge = std::max(maxCharge, u.charge);
        }
    }
    const ByteUnit unit = ChartByteUnit(maxBytes);
    const ChartAxis bytesAxis = NiceChartAxis(static_cast<double>(maxBytes) / unit.divisor);
    const ChartAxis yenAxis = NiceChartAxis(maxCharge);

    // Legend under the title.
    int x = area.left();
    const int legendY = rows.legendTop;
    auto legend = [&](const QColor& c, const QString& text, bool isLine) {
        if (isLine) {
            p.setPen(QPen(c, 2));
            p.drawLine(x, legendY + line / 2, x + 14, legendY + line / 2);
        } else {
            p.fillRect(x, legendY + 2, 14, line - 4, c);
        }
        p.setPen(palette().windowText().color());
        p.drawText(x + 18, legendY, fm.horizontalAdvance(text) + 2, line, Qt::AlignVCenter, text);
        x += 18 + fm.horizontalAdvance(text) + 14;
    };
    legend(kSentColour, ResText(IDS_HISTORY_CHART_SENT), false);
    legend(kReceivedColour, ResText(IDS_HISTORY_CHART_RECEIVED), false);
    if (anyCharge) legend(kChargeColour, ResText(IDS_HISTORY_CHART_CHARGE), true);

    // Axis titles, then the plot.
    const QString bytesTitle = ResText(IDS_HISTORY_CHART_BYTES_AXIS).arg(unit.name);
    const QString yenTitle = ResText(IDS_HISTORY_CHART_YEN_AXIS);
    const int titlesY = rows.axisTitlesTop;
    p.drawText(area.left(), titlesY, area.width() / 2, line, Qt::AlignLeft, bytesTitle);
    if (anyCharge)
        p.drawText(area.left() + area.width() / 2, titlesY, area.width() / 2, line, Qt::AlignRight,
                   yenTitle);
    int leftW = fm.horizontalAdvance(Number(bytesAxis.top)) + 8;
    int rightW = anyCharge ? fm.horizontalAdvance(Number(yenAxis.top)) + 8 : 4;
    const QRect plot(area.left() + leftW, rows.plotTop, area.width() - leftW - rightW,
                     rows.plotBottom - rows.plotTop);
    if (plot.width() < 20 || plot.height() < 20) return;

    // Grid and tick labels.
    const QColor gridColour = palette().mid().color();
    for (double v = 0; v <= bytesAxis.top + bytesAxis.step / 2; v += bytesAxis.step) {
        const int y = plot.bottom() - static_cast<int>(v / bytesAxis.top * plot.height());
        p.setPen(QPen(gridColour, 1, v == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(palette().windowText().color());
        p.drawText(area.left(), y - line / 2, leftW - 4, line, Qt::AlignRight | Qt::AlignVCenter,
                   Number(v));
    }
    if (anyCharge) {
        for (double v = 0; v <= yenAxis.top + yenAxis.step / 2; v += yenAxis.step) {
            const int y = plot.bottom() - static_cast<int>(v / yenAxis.top * plot.height());
            p.drawText(plot.right() + 4, y - line / 2, rightW - 4, line,
                       Qt::AlignLeft | Qt::AlignVCenter, Number(v));
        }
    }

    // Bars, labels and the charge line.
    const int n = static_cast<int>(m_periods.size());
    const double slot = static_cast<double>(plot.width()) / n;
    const double barW = std::max(2.0, slot * 0.35);
    QPainterPath charge;
    std::vector<QPointF> dots;
    QString lastYear;
    // Labels are thinned out so they never overlap.
    const int labelW = fm.horizontalAdvance(QStringLiteral("12/31")) + 6;
    const int every = std::max(1, static_cast<int>(std::ceil(labelW / slot)));
    for (int i = 0; i < n; ++i) {
        const PeriodUse& u = m_periods[static_cast<std::size_t>(i)];
        const double cx = plot.left() + slot * (i + 0.5);
        auto bar = [&](std::int64_t bytes, double left, const QColor& c) {
            const double h = static_cast<double>(bytes) / unit.divisor / bytesAxis.top * plot.height();
            p.fillRect(QRectF(left, plot.bottom() - h, barW, h), c);
        };
        bar(u.sent, cx - barW, kSentColour);
        bar(u.received, cx, kReceivedColour);
        if (i % every == 0) {
            QString day, year;
            const QString thisYear = QString::fromStdString(u.range.substr(0, 4));
            PeriodLabel(u.range, thisYear != lastYear, day, year);
            lastYear = thisYear;
            p.setPen(palette().windowText().color());
            p.drawText(QRectF(cx - slot * every / 2, plot.bottom() + 3, slot * every, line),
                       Qt::AlignHCenter, day);
            if (!year.isEmpty())
                p.drawText(QRectF(cx - slot * every / 2, plot.bottom() + 3 + line, slot * every,
                                  line),
                           Qt::AlignHCenter, year);
        }
        if (anyCharge && u.charge >= 0) {
            const QPointF pt(cx, plot.bottom() - u.charge / yenAxis.top * plot.height());
            if (charge.elementCount() == 0)
                charge.moveTo(pt);
            else
                charge.lineTo(pt);
            dots.push_back(pt);
        }
    }
    if (anyCharge) {
        p.setPen(QPen(kChargeColour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(charge);
        p.setBrush(kChargeColour);
        for (const QPointF& d : dots) p.drawEllipse(d, 3, 3);
    }
}
