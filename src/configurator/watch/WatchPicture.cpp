/*
 * Paints two plots from a copy of the last report: the bus load in the upper part and the measured
 * periods below. The setters store their values and ask for a repaint, and paintEvent splits the
 * area and hands each part to its own method. Nothing is computed ahead of painting, so both
 * scales follow the current report and widget size.
 */
#include "WatchPicture.h"

#include "WatchTableModel.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int titleHeight = 18;
constexpr int margin = 6;
// A period bar spans 0 to twice the planned period; the plan sits in the middle.
constexpr double periodScale = 2.0;

} // namespace

WatchPicture::WatchPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("I_Watch"));
    setMinimumSize(260, 200);
    // Qt then skips erasing the background, which is why paintEvent has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WatchPicture::setReport(const WatchReport &report)
{
    m_report = report;
    update();
}

void WatchPicture::setTitles(const QString &load, const QString &periods)
{
    m_loadTitle = load;
    m_periodTitle = periods;
    update();
}

void WatchPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inner = rect().adjusted(margin, margin, -margin, -margin);
    // The load plot gets two fifths. At a height of 200 the inner height is 188: 75 for the load,
    // a gap of 6 and 107 for the periods.
    const int half = inner.height() * 2 / 5;
    paintLoad(painter, QRect(inner.left(), inner.top(), inner.width(), half));
    paintPeriods(painter, QRect(inner.left(), inner.top() + half + margin, inner.width(),
                                inner.height() - half - margin));
}

void WatchPicture::paintLoad(QPainter &painter, const QRect &area) const
{
    painter.setPen(Qt::black);
    painter.drawText(area.left(), area.top(), area.width(), titleHeight, Qt::AlignLeft | Qt::AlignVCenter,
                     m_loadTitle);
    const QRect plot = area.adjusted(0, titleHeight, 0, 0);
    painter.setPen(Qt::lightGray);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle, hence the
    // smaller size.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    const QList<QPointF> &points = m_report.loadHistory;
    // The scale reaches at least 10 %, and leaves room above both the estimate and the highest
    // point. An estimate of 11 gives 16.5; a point at 20 raises that to 24.
    double top = std::max(10.0, m_report.estimatedLoadPercent * 1.5);
    for (const QPointF &point : points)
        top = std::max(top, point.y() * 1.2);
    // Each point holds for one second from its x, so the axis ends one second after the last one.
    // The minimum of 1 also keeps the division below away from zero.
    const double seconds = points.isEmpty() ? 1.0 : std::max(1.0, points.last().x() + 1);
    const auto at = [&](double x, double y) {
        return QPointF(plot.left() + x / seconds * plot.width(), plot.bottom() - y / top * plot.height());
    };
    painter.setPen(QPen(QColor(0xC0, 0x60, 0x00), 1, Qt::DashLine));
    painter.drawLine(at(0, m_report.estimatedLoadPercent), at(seconds, m_report.estimatedLoadPercent));
    QPainterPath path;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p = at(points.at(i).x(), points.at(i).y());
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
        // Draws the level part of a step. Points (0, 10) and (1, 20) give a line at 10 from 0 to
        // 1, a rise to 20, then a line at 20 up to 2.
        path.lineTo(at(points.at(i).x() + 1, points.at(i).y()));
    }
    painter.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
    painter.drawPath(path);
    painter.setPen(Qt::darkGray);
    painter.drawText(plot.adjusted(3, 1, -3, -1), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("%1 %").arg(qRound(top)));
}

void WatchPicture::paintPeriods(QPainter &painter, const QRect &area) const
{
    painter.setPen(Qt::black);
    painter.drawText(area.left(), area.top(), area.width(), titleHeight, Qt::AlignLeft | Qt::AlignVCenter,
                     m_periodTitle);
    // The pointers lead into m_report, which stays unchanged while this const method runs.
    QList<const WatchReport::Line *> cyclic;
    for (const WatchReport::Line &line : m_report.lines)
        if (line.plan.isCyclic())
            cyclic.append(&line);
    if (cyclic.isEmpty())
        return;
    const QRect plot = area.adjusted(70, titleHeight, 0, 0);
    // Rows are 16 pixels high until they no longer fit, then they share the height.
    const double barHeight = std::min(16.0, double(plot.height()) / cyclic.size());
    const double middle = plot.left() + plot.width() / periodScale;
    for (int i = 0; i < cyclic.size(); ++i) {
        const WatchReport::Line &line = *cyclic.at(i);
        const double y = plot.top() + i * barHeight;
        const auto x = [&](double ms) {
            // For a plan of 100 ms, 120 ms lands at 0.6 of the width, and 250 ms is held at the
            // right edge.
            return plot.left() + std::min(ms / line.plan.periodMs / periodScale, 1.0) * plot.width();
        };
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y, 66, barHeight), Qt::AlignRight | Qt::AlignVCenter,
                         line.plan.cobText());
        if (line.seen.hasPeriod()) {
            painter.fillRect(
                QRectF(plot.left(), y + 2, x(line.seen.meanPeriodMs()) - plot.left(), barHeight - 4),
                WatchTableModel::stateColour(line.state).darker(115));
            painter.setPen(Qt::darkGray);
            painter.drawLine(QPointF(x(line.seen.shortestPeriodMs()), y + barHeight / 2),
                             QPointF(x(line.seen.longestPeriodMs()), y + barHeight / 2));
        } else {
            // Without a measured period a short stub still shows the state colour.
            painter.fillRect(QRectF(plot.left(), y + 2, 6, barHeight - 4),
                             WatchTableModel::stateColour(line.state));
        }
    }
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(QPointF(middle, plot.top()), QPointF(middle, plot.top() + cyclic.size() * barHeight));
}
