/*
 * Paints each button picture with vector calls on a 64-unit square and packs the results into
 * icons. icon calls pixmap once per size, pixmap sets up a scaled painter, and draw picks the
 * function for the kind. The helpers for pages, tables, badges, arrows and gears are shared
 * between pictures. Every helper sets the pen and brush it needs and leaves them changed, so a
 * picture must set its own again after calling one. As with all pixmaps in Qt, a GUI application
 * object has to exist first.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor outline(70, 70, 70);
const QColor paper(255, 255, 255);
const QColor green(46, 160, 67);
const QColor red(210, 48, 48);
const QColor blue(38, 110, 200);
const QColor orange(255, 128, 0);
const QColor folderYellow(240, 190, 60);
const QColor gridGrey(150, 150, 150);

// The width is in grid units and scales with the picture; round caps extend a line by half its
// width at both ends.
QPen pen(const QColor &colour, qreal width = 3)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void page(QPainter &p, const QRectF &r)
{
    // The cut corner scales with the width: a page 34 wide at (12, 6) has a fold of 10.2, so the
    // cut runs from (35.8, 6) to (46, 16.2). The two lines drawn last form the turned-down corner.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(outline, 2.5));
    p.setBrush(paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void badge(QPainter &p, const QPointF &centre, const QColor &colour, bool plus)
{
    // The white rim separates the badge from the picture beneath it. With radius 13 and a rim 2
    // wide it reaches 14 units from its centre, so a badge at (46, 46) ends at 60, inside the
    // grid.
    p.setPen(pen(Qt::white, 2));
    p.setBrush(colour);
    p.drawEllipse(centre, 13, 13);
    p.setPen(pen(Qt::white, 4));
    p.drawLine(centre + QPointF(-7, 0), centre + QPointF(7, 0));
    // Without the upright stroke the sign is a minus.
    if (plus)
        p.drawLine(centre + QPointF(0, -7), centre + QPointF(0, 7));
}

void table(QPainter &p, const QRectF &r, int rows)
{
    p.setPen(pen(outline, 2.5));
    p.setBrush(paper);
    p.drawRect(r);
    p.setBrush(QColor(215, 228, 245));
    // The height is split into rows + 1 equal bands, the top one being the shaded header. A table
    // 40 high with 4 rows has bands of 8.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / (rows + 1)));
    p.setPen(pen(gridGrey, 1.5));
    // Starts at 2 because the header's lower edge already draws the first line. For a top of 6,
    // height 40 and 4 rows the lines lie at 22, 30 and 38.
    for (int i = 2; i <= rows; ++i) {
        const qreal y = r.top() + r.height() * i / (rows + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.drawLine(QPointF(r.left() + r.width() / 3, r.top()), QPointF(r.left() + r.width() / 3, r.bottom()));
}

void arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &colour)
{
    p.setPen(pen(colour, 5));
    p.drawLine(from, to);
    // Runs from the tip back along the shaft, so its angle is the direction in which both wings
    // lie.
    const QLineF shaft(to, from);
    const qreal angle = qDegreesToRadians(shaft.angle());
    const auto wing = [&](qreal offset) {
        // QLineF angles grow counter-clockwise while y grows downwards, hence the minus before the
        // sine. An arrow from (12, 22) to (52, 22) has angle 180 degrees; the wings, 0.5 radians
        // to either side and 11 long, end near (42.3, 27.3) and (42.3, 16.7).
        return to + QPointF(qCos(angle + offset) * 11, -qSin(angle + offset) * 11);
    };
    p.setBrush(colour);
    p.setPen(pen(colour, 2));
    p.drawPolygon(QPolygonF({to, wing(0.5), wing(-0.5)}));
}

void gear(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    p.setPen(pen(outline, 2));
    p.setBrush(colour);
    QPainterPath path;
    constexpr int teeth = 8;
    // Sixteen sectors of 22.5 degrees alternate between tooth and gap, the first spanning -11.25
    // to 11.25 degrees. With radius 27 a tooth reaches 27 and a gap 21.06. One sector ends at the
    // angle where the next begins, so the line joining them is a straight tooth flank.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? radius : radius * 0.78;
        const qreal a0 = 2 * M_PI * (i - 0.5) / (teeth * 2);
        const qreal a1 = 2 * M_PI * (i + 0.5) / (teeth * 2);
        const QPointF p0 = centre + QPointF(qCos(a0) * r, qSin(a0) * r);
        const QPointF p1 = centre + QPointF(qCos(a1) * r, qSin(a1) * r);
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    path.addEllipse(centre, radius * 0.32, radius * 0.32);
    // Points inside the small circle are enclosed twice, so odd-even filling leaves it as a hole
    // through which the background shows.
    path.setFillRule(Qt::OddEvenFill);
    p.drawPath(path);
}

void drawNew(QPainter &p)
{
    page(p, QRectF(12, 6, 34, 46));
    badge(p, QPointF(46, 46), green, true);
}

void drawOpen(QPainter &p)
{
    p.setPen(pen(outline, 2.5));
    p.setBrush(folderYellow.darker(115));
    p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(24, 14), QPointF(29, 20), QPointF(52, 20),
                             QPointF(52, 52), QPointF(6, 52)}));
    p.setBrush(folderYellow);
    // Painted after the darker back so that it covers its lower part. Both share the bottom edge
    // from 6 to 52, but the top edge is shifted 8 to the right, which makes the folder look open.
    p.drawPolygon(QPolygonF({QPointF(14, 28), QPointF(60, 28), QPointF(52, 52), QPointF(6, 52)}));
}

void drawParameters(QPainter &p)
{
    for (int i = 0; i < 3; ++i) {
        // The sliders lie at y 14, 32 and 50, with their knobs at x 20, 40 and 30.
        const qreal y = 14 + i * 18;
        const qreal knob = (i == 1) ? 40 : (i == 0 ? 20 : 30);
        p.setPen(pen(outline, 4));
        p.drawLine(QPointF(8, y), QPointF(56, y));
        p.setPen(pen(outline, 2));
        p.setBrush(i == 1 ? orange : blue);
        p.drawRoundedRect(QRectF(knob - 5, y - 7, 10, 14), 2, 2);
    }
}

void drawRequest(QPainter &p)
{
    table(p, QRectF(6, 6, 38, 40), 4);
    // The tip is the second point, so this arrow points into the table; drawSetting uses the same
    // table with an arrow leading out of it.
    arrow(p, QPointF(60, 56), QPointF(36, 40), blue);
}

void drawSetting(QPainter &p)
{
    table(p, QRectF(6, 6, 38, 40), 4);
    arrow(p, QPointF(34, 36), QPointF(58, 56), orange);
}

void drawUpdate(QPainter &p)
{
    p.setPen(pen(outline, 2.5));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(14, 34, 36, 22), 2, 2);
    p.setPen(pen(QColor(190, 190, 190), 2));
    // Gives five pins, at x 18, 25, 32, 39 and 46, on both the upper and the lower edge of the
    // body.
    for (int x = 18; x <= 46; x += 7) {
        p.drawLine(QPointF(x, 34), QPointF(x, 29));
        p.drawLine(QPointF(x, 56), QPointF(x, 61));
    }
    arrow(p, QPointF(32, 2), QPointF(32, 26), green);
}

void drawInfo(QPainter &p)
{
    p.setPen(pen(blue.darker(130), 2));
    p.setBrush(blue);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 18), 4.5, 4.5);
    p.drawRoundedRect(QRectF(27.5, 27, 9, 23), 2, 2);
}

void drawOptions(QPainter &p)
{
    gear(p, QPointF(32, 32), 27, QColor(160, 165, 175));
}

void drawClose(QPainter &p)
{
    p.setPen(pen(red.darker(130), 2));
    p.setBrush(red);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(pen(Qt::white, 6));
    // The ends of the cross are about 15.6 units from the centre, well within the disc's radius of
    // 27.
    p.drawLine(QPointF(21, 21), QPointF(43, 43));
    p.drawLine(QPointF(43, 21), QPointF(21, 43));
}

void drawRefresh(QPainter &p)
{
    p.setPen(pen(green, 6));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 60 degrees and sweeps 290, leaving a gap of 70 at the right; the arrowhead sits
    // over the 60-degree end.
    p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 290 * 16);
    p.setPen(pen(green, 2));
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(36, 4), QPointF(50, 14), QPointF(34, 22)}));
}

void drawOk(QPainter &p)
{
    p.setPen(pen(green, 9));
    p.drawPolyline(QPolygonF({QPointF(10, 34), QPointF(26, 50), QPointF(54, 14)}));
}

void drawCancel(QPainter &p)
{
    p.setPen(pen(red, 9));
    p.drawLine(QPointF(14, 14), QPointF(50, 50));
    p.drawLine(QPointF(50, 14), QPointF(14, 50));
}

void drawDeleteRow(QPainter &p)
{
    table(p, QRectF(4, 6, 44, 40), 4);
    badge(p, QPointF(46, 46), red, false);
}

void drawInsertRow(QPainter &p)
{
    table(p, QRectF(4, 6, 44, 40), 4);
    badge(p, QPointF(46, 46), green, true);
}

void drawCopy(QPainter &p)
{
    page(p, QRectF(6, 4, 30, 40));
    // The later page hides the overlapped corner of the first, which puts it in front.
    page(p, QRectF(26, 20, 30, 40));
}

void drawPaste(QPainter &p)
{
    p.setPen(pen(outline, 2.5));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(8, 8, 38, 50), 3, 3);
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(18, 3, 18, 10), 2, 2);
    page(p, QRectF(26, 22, 30, 38));
}

void drawSave(QPainter &p)
{
    p.setPen(pen(outline, 2.5));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
    p.setBrush(paper);
    p.drawRect(QRectF(16, 8, 30, 18));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(18, 38, 28, 18));
}

void drawSearch(QPainter &p)
{
    p.setPen(pen(outline, 5));
    p.setBrush(QColor(215, 235, 250));
    p.drawEllipse(QPointF(26, 26), 16, 16);
    p.setPen(pen(outline, 8));
    // Starts just off the lens's rim, which on the diagonal lies near (37.3, 37.3), so the thick
    // handle does not run into the glass.
    p.drawLine(QPointF(38, 38), QPointF(56, 56));
}

void drawLogo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    arrow(p, QPointF(12, 22), QPointF(52, 22), Qt::white);
    arrow(p, QPointF(52, 42), QPointF(12, 42), Qt::white);
}

// The programs' own icon, the picture of packaging/gatewright.svg (the menu entries' icon): a
// converter between a CAN bus (blue) and a Modbus line (orange), under the update arrow.
void drawProgram(QPainter &p)
{
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.setBrush(QColor(248, 247, 237));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 9, 9);

    p.setPen(pen(blue, 2.5));
    for (const qreal y : {29.0, 39.0})
        p.drawLine(QPointF(9, y), QPointF(22, y));
    p.drawLine(QPointF(13, 29), QPointF(13, 22));
    p.drawLine(QPointF(13, 39), QPointF(13, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(13, 20), 3.5, 3.5);
    p.drawEllipse(QPointF(13, 48), 3.5, 3.5);

    p.setPen(pen(orange, 2.5));
    p.drawLine(QPointF(42, 34), QPointF(55, 34));
    p.drawLine(QPointF(51, 24), QPointF(51, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawRoundedRect(QRectF(47.5, 18.5, 7, 6), 1, 1);
    p.drawRoundedRect(QRectF(47.5, 43.5, 7, 6), 1, 1);

    p.setPen(pen(outline, 2));
    for (const qreal x : {27.0, 32.0, 37.0}) {
        p.drawLine(QPointF(x, 24), QPointF(x, 20));
        p.drawLine(QPointF(x, 44), QPointF(x, 48));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    // The body comes after the wires and legs so that it covers their rounded ends, which lie on
    // its edges at x 22 and 42 and y 24 and 44.
    p.drawRoundedRect(QRectF(22, 24, 20, 20), 2.5, 2.5);
    p.setPen(QPen(QColor(140, 140, 140), 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(26, 28, 12, 12), 1.5, 1.5);

    p.setPen(pen(green, 3));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(32, 6), QPointF(32, 15));
    // An open head only 4 units high; the wings of arrow() are 11 long, more than this shaft's 9.
    p.drawPolyline(QPolygonF({QPointF(28, 11.5), QPointF(32, 15.5), QPointF(36, 11.5)}));
}

void draw(QPainter &p, Icons::Kind kind)
{
    using K = Icons::Kind;
    // There is no default case, so a compiler that checks enum switches can report a kind added
    // without a picture.
    switch (kind) {
    case K::New:
        return drawNew(p);
    case K::Open:
        return drawOpen(p);
    case K::Parameters:
        return drawParameters(p);
    case K::Request:
        return drawRequest(p);
    case K::Setting:
        return drawSetting(p);
    case K::Update:
        return drawUpdate(p);
    case K::Info:
        return drawInfo(p);
    case K::Options:
        return drawOptions(p);
    case K::Close:
        return drawClose(p);
    case K::Refresh:
        return drawRefresh(p);
    case K::Ok:
        return drawOk(p);
    case K::Cancel:
        return drawCancel(p);
    case K::DeleteRow:
        return drawDeleteRow(p);
    case K::InsertRow:
        return drawInsertRow(p);
    case K::Copy:
        return drawCopy(p);
    case K::Paste:
        return drawPaste(p);
    case K::Save:
        return drawSave(p);
    case K::Search:
        return drawSearch(p);
    case K::Logo:
        return drawLogo(p);
    case K::Program:
        return drawProgram(p);
    }
}

} // namespace

QPixmap Icons::pixmap(Kind kind, int side)
{
    QPixmap picture(side, side);
    // A new pixmap holds undefined pixels, so it must be cleared before anything is painted with
    // soft edges over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // At side 32 the factor is 0.5: a point at (46, 46) lands on (23, 23) and a pen of width 3
    // becomes 1.5.
    painter.scale(side / 64.0, side / 64.0);
    draw(painter, kind);
    return picture;
}

QIcon Icons::icon(Kind kind)
{
    QIcon result;
    // Each size is painted afresh rather than resampled from one bitmap. QIcon scales a pixmap
    // down when needed but not up, so the largest size here limits how big the icon can appear.
    for (const int side : {16, 20, 24, 32, 40, 48, 64, 96})
        result.addPixmap(pixmap(kind, side));
    // A window's icon is shown large too, in a task switcher.
    if (kind == Kind::Program) {
        for (const int side : {128, 256})
            result.addPixmap(pixmap(kind, side));
    }
    return result;
}
