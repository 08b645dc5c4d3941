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
constexpr int axisHeight = 14;
constexpr int axisTicks = 5;

// 0 s, 30 s, 2 min, 1 h 30 min: the time of a tick of the load's time axis.
QString tickText(double seconds)
{
    const qint64 whole = qRound64(seconds);
    if (whole < 120)
        return QStringLiteral("%1 s").arg(whole);
    if (whole < 7200)
        return QStringLiteral("%1 min").arg(whole / 60);
    return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole % 3600 / 60);
}

// A tick step of 1, 2 or 5 times a power of ten seconds that gives about axisTicks ticks.
double tickStep(double seconds)
{
    const double rough = seconds / axisTicks;
    double step = 1;
    while (step * 10 <= rough)
        step *= 10;
    if (step * 5 <= rough)
        return step * 5;
    if (step * 2 <= rough)
        return step * 2;
    return step;
}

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
    const QRect plot = area.adjusted(0, titleHeight, 0, -axisHeight);
    painter.setPen(Qt::lightGray);
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    const QList<QPointF> &points = m_report.loadHistory;
    double top = std::max(10.0, m_report.estimatedLoadPercent * 1.5);
    for (const QPointF &point : points)
        top = std::max(top, point.y() * 1.2);
    const double watched =
        m_report.started ? double(std::max<qint64>(0, m_report.nowUs - m_report.startUs)) / 1e6 : 0;
    const double seconds = std::max(1.0, watched);
    paintTimeAxis(painter, plot, seconds);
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
        const double end = i + 1 < points.size() ? points.at(i + 1).x() : seconds;
        path.lineTo(at(std::min(end, seconds), points.at(i).y()));
    }
    painter.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
    painter.drawPath(path);
    painter.setPen(Qt::darkGray);
    painter.drawText(plot.adjusted(3, 1, -3, -1), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("%1 %").arg(qRound(top)));
}

void WatchPicture::paintTimeAxis(QPainter &painter, const QRect &plot, double seconds) const
{
    painter.setPen(Qt::darkGray);
    const double step = tickStep(seconds);
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        const double x = plot.left() + t / seconds * plot.width();
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        const bool last = x + 40 > plot.right();
        const Qt::Alignment align = t == 0 ? Qt::AlignLeft : (last ? Qt::AlignRight : Qt::AlignHCenter);
        const double left = t == 0 ? x : (last ? x - 80 : x - 40);
        painter.drawText(QRectF(left, plot.bottom() + 2, 80, axisHeight - 2), align | Qt::AlignTop,
                         tickText(t));
    }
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
