/*
 * Paints two stacked time lines, measured and estimated, with a title above and a colour legend
 * below. setBars() stores the lists and asks for a repaint; paintEvent() hands them to the static
 * paint(), which works from its arguments alone and so can draw on another painter too. One scale,
 * taken from the longer total, serves both lines, so their lengths can be compared.
 */
#include "CyclePicture.h"

#include "CheckReport.h"
#include "LanguageTable.h"
#include "TrialTexts.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int labelWidth = 150;
constexpr int lineHeight = 26;
constexpr int gap = 8;
// Same order as the parts in drawLine() and the texts from PartRequest on; changing one alone
// would make the legend wrong.
const QColor partColours[] = {QColor(0x4A, 0x7E, 0xC8), QColor(0xE8, 0xC5, 0x4A), QColor(0x5C, 0xB0, 0x5C),
                              QColor(0xC8, 0xC8, 0xC8)};

void drawLine(QPainter &painter, const QRect &area, const QList<CycleBar> &bars, double msPerPixel)
{
    double x = area.left();
    for (const CycleBar &bar : bars) {
        const double parts[] = {bar.requestMs, bar.waitMs, bar.answerMs, bar.delayMs};
        const double start = x;
        for (int i = 0; i < 4; ++i) {
            // Widths stay fractional, so many short parts do not add up rounding errors along the
            // line.
            const double width = parts[i] / msPerPixel;
            painter.fillRect(QRectF(x, area.top(), width, area.height()), partColours[i]);
            x += width;
        }
        painter.setPen(Qt::white);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const QString label = QStringLiteral("%1").arg(bar.row);
        // The row number is left out where it would not fit: a text 14 pixels wide needs a bar of
        // more than 18.
        if (x - start > painter.fontMetrics().horizontalAdvance(label) + 4) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(start, area.top(), x - start, area.height()), Qt::AlignCenter, label);
        }
    }
}

} // namespace

CyclePicture::CyclePicture(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("I_Cycle"));
    setMinimumHeight(sizeHint().height());
}

QSize CyclePicture::sizeHint() const
{
    // Room for three lines of 26 with gaps of 8, and 20 for the title: 122 pixels.
    return {600, 3 * lineHeight + 3 * gap + 20};
}

void CyclePicture::setBars(const QList<CycleBar> &measured, const QList<CycleBar> &estimated)
{
    m_measured = measured;
    m_estimated = estimated;
    update();
}

void CyclePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_measured, m_estimated, m_language);
}

void CyclePicture::paint(QPainter &painter, const QRect &area, const QList<CycleBar> &measured,
                         const QList<CycleBar> &estimated, const LanguageTable &language)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    const QRect title(area.left() + 4, area.top() + 2, area.width() - 8, 18);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, language.text(TrialTexts::PictureTitle));

    const double measuredMs = CycleBars::totalMs(measured);
    const double estimatedMs = CycleBars::totalMs(estimated);
    const int barsWidth = std::max(10, area.width() - labelWidth - 12);
    // A longer total of 219 ms on 438 pixels gives 0.5, so a slot of 50 ms is 100 pixels wide. The
    // 1.0 keeps empty lists from giving a scale of 0, by which drawLine() would divide.
    const double msPerPixel = std::max({measuredMs, estimatedMs, 1.0}) / barsWidth;
    const struct {
        const QList<CycleBar> &bars;
        int text;
        double total;
    } lines[] = {{measured, TrialTexts::Measured, measuredMs},
                 {estimated, TrialTexts::Estimated, estimatedMs}};
    int top = title.bottom() + gap;
    for (const auto &line : lines) {
        // drawLine() leaves its own pen behind, so black is set again for each line.
        painter.setPen(Qt::black);
        painter.drawText(
            QRect(area.left() + 4, top, labelWidth - 8, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1: %2 ms").arg(language.text(line.text), CheckReport::roundedUp(line.total)));
        drawLine(painter, QRect(area.left() + labelWidth, top, barsWidth, lineHeight), line.bars, msPerPixel);
        top += lineHeight + gap;
    }

    // Legend: request, wait, answer, delay.
    int x = area.left() + labelWidth;
    for (int i = 0; i < 4; ++i) {
        painter.fillRect(QRect(x, top + 4, 12, 12), partColours[i]);
        const QString name = language.text(TrialTexts::PartRequest + i);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 16, top, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += 16 + painter.fontMetrics().horizontalAdvance(name) + 18;
    }
    painter.restore();
}
