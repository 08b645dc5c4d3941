/*
 * Lays report blocks out on pages in two passes over one painter. place() measures each block and
 * appends a rectangle with its page index to a list; draw() then paints that list page by page.
 * The split is needed because each page's foot shows the total number of pages, which is known
 * only once everything is placed. The current height and page index carry the position from block
 * to block. The list and the table widths refer to blocks by pointer, so the content must stay
 * alive and unchanged until drawing is done.
 */
#include "ReportLayout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <numeric>

namespace {

const QColor titleRowColour(0xE8, 0xE8, 0xE8);
const QColor ruleColour(0x60, 0x60, 0x60);

QFont reportFont(double points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Measuring and drawing text both use this option, so a height found while placing matches the
// lines drawn later. A word too long for its column is broken inside rather than running out of
// the cell.
QTextOption wrapping()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Shares a width among columns: each gets what it needs when that is at most a fair share; what
// the narrow ones leave is shared again among the wide ones, which then wrap.
QList<double> shareWidth(const QList<double> &needed, double total)
{
    const double sum = std::accumulate(needed.cbegin(), needed.cend(), 0.0);
    QList<double> widths(needed.size(), 0.0);
    // When everything fits, the spare width is shared in proportion: needs of 20 and 30 in a total
    // of 100 become 40 and 60.
    if (sum <= total) {
        for (int i = 0; i < needed.size(); ++i)
            widths[i] = needed.at(i) * total / sum;
        return widths;
    }
    QList<bool> fixed(needed.size(), false);
    double left = total;
    int open = int(needed.size());
    bool changed = true;
    // Each pass fixes the columns that need no more than a fair share, which can only raise the
    // share of the rest. Needs of 10, 50 and 90 in a total of 100: the share is 33.3, so 10 is
    // fixed; then 90 is left for two columns, 45 each, and neither needs that little, so the loop
    // ends and both get 45.
    while (changed && open > 0) {
        changed = false;
        const double fair = left / open;
        for (int i = 0; i < needed.size(); ++i) {
            if (!fixed.at(i) && needed.at(i) <= fair) {
                fixed[i] = true;
                widths[i] = needed.at(i);
                left -= needed.at(i);
                --open;
                changed = true;
            }
        }
    }
    for (int i = 0; i < needed.size(); ++i) {
        // At least one column is still open here, because the needs add up to more than the total,
        // so the division has a divisor.
        if (!fixed.at(i))
            widths[i] = left / open;
    }
    return widths;
}

} // namespace

ReportLayout::ReportLayout(const ReportContent &content, QPagedPaintDevice &device, QPainter &painter)
    : content(content), device(device), painter(painter)
{
    fonts = {reportFont(14, true), reportFont(11, true), reportFont(8, false), reportFont(8, true)};
    const double dpi = device.logicalDpiY();
    const QRectF area = device.pageLayout().paintRectPixels(int(dpi));
    // Only the size of the printable area is kept: the painter's origin is its top left corner,
    // not that of the paper.
    page = QRectF(0, 0, area.width(), area.height());
    // Lengths are given in points and turned into device units: 2 points at 300 dpi are about 8.3
    // units.
    padding = 2.0 * dpi / 72.0;
    gap = 8.0 * dpi / 72.0;
    const double band = 16.0 * dpi / 72.0;
    body = page.adjusted(0, band, 0, -band);
    y = body.top();
}

int ReportLayout::paint(const ReportContent &content, QPagedPaintDevice &device)
{
    // The painter is opened before the layout is made, since text must be measured with the
    // metrics of the device it is drawn on.
    QPainter painter(&device);
    ReportLayout layout(content, device, painter);
    layout.place();
    layout.draw();
    // The index counts from zero, so content without blocks still gives one page, with its head
    // and foot.
    return layout.pageIndex + 1;
}

double ReportLayout::textHeight(const QString &text, const QFont &font, double width) const
{
    // This changes the painter's font although the method is const, so drawing code sets its own
    // font first.
    painter.setFont(font);
    // An empty text is measured as a space, so that it keeps the height of one line.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    return painter.boundingRect(QRectF(0, 0, width, 1e7), shown, wrapping()).height();
}

void ReportLayout::newPage()
{
    // Only the position moves here; the device gets its new page in draw().
    ++pageIndex;
    y = body.top();
}

void ReportLayout::placeText(const ReportBlock &block, int row, double height, bool continued)
{
    placed.append({pageIndex, &block, row, continued, QRectF(body.left(), y, body.width(), height)});
    y += height;
}

void ReportLayout::place()
{
    for (int index = 0; index < content.blocks.size(); ++index) {
        const ReportBlock &block = content.blocks.at(index);
        // A block already at the top is never moved on, as that would leave an empty page behind.
        // The 0.01 absorbs rounding.
        const bool atTop = y <= body.top() + 0.01;
        switch (block.kind) {
        case ReportBlock::Kind::Table:
            placeTable(block);
            break;
        case ReportBlock::Kind::Heading: {
            // A heading stays with the paragraph after it (a table keeps its own name).
            const double height = textHeight(block.text, fonts.heading, body.width()) + gap / 2;
            const ReportBlock *next =
                index + 1 < content.blocks.size() ? &content.blocks.at(index + 1) : nullptr;
            const double following = next && next->kind != ReportBlock::Kind::Table
                                         ? textHeight(next->text, fonts.text, body.width())
                                         : 0;
            // Both heights are tested but only the heading is placed; the paragraph follows in the
            // next round. With 30 units left, a heading of 20 and a paragraph of 15 start a new
            // page together, though the heading alone would fit.
            if (!fits(height + following) && !atTop)
                newPage();
            placeText(block, -1, height);
            break;
        }
        case ReportBlock::Kind::Title:
        case ReportBlock::Kind::Text:
        case ReportBlock::Kind::Strong: {
            const QFont &font = block.kind == ReportBlock::Kind::Title    ? fonts.title
                                : block.kind == ReportBlock::Kind::Strong ? fonts.strong
                                                                          : fonts.text;
            const double height = textHeight(block.text, font, body.width()) + gap / 2;
            if (!fits(height) && !atTop)
                newPage();
            placeText(block, -1, height);
            break;
        }
        }
    }
}

QStringList ReportLayout::cellsOf(const ReportBlock &block, int row) const
{
    if (row == -2)
        return block.titles;
    // A table to fill in by hand has no stored rows, so its one row is made of empty cells, one
    // for each title.
    if (block.emptyRowLines > 0)
        return QStringList(block.titles.size());
    return block.rows.value(row);
}

QList<double> ReportLayout::columnWidths(const ReportBlock &block) const
{
    // Boxes to write in by hand are all alike.
    if (block.emptyRowLines > 0)
        return QList<double>(block.titles.size(), body.width() / std::max<qsizetype>(1, block.titles.size()));
    QList<double> needed(block.titles.size(), 0.0);
    // A column needs the width of its longest line, so cells are split at line breaks first. The
    // third padding is the one rowHeight() also takes off, so a cell given just its need is still
    // measured on one line. Cells beyond the last title are ignored.
    const auto widen = [&](const QStringList &cells, const QFont &font) {
        painter.setFont(font);
        const QFontMetricsF metrics = painter.fontMetrics();
        for (int column = 0; column < needed.size(); ++column) {
            for (const QString &line : cells.value(column).split(u'\n'))
                needed[column] = std::max(needed.at(column), metrics.horizontalAdvance(line) + 3 * padding);
        }
    };
    widen(block.titles, fonts.strong);
    for (const QStringList &cells : block.rows)
        widen(cells, fonts.text);
    return shareWidth(needed, body.width());
}

double ReportLayout::rowHeight(const ReportBlock &block, const QStringList &cells, bool titles) const
{
    if (!titles && block.emptyRowLines > 0)
        return block.emptyRowLines * textHeight(QString(), fonts.text, body.width()) + 2 * padding;
    // The widths must already be stored by placeTable(); without them the loop has no columns and
    // the height is only padding.
    const QList<double> &widths = widthsOfBlock.value(&block);
    double height = 0;
    for (int column = 0; column < widths.size(); ++column)
        // Measured a little narrower than drawn, so a line the drawing breaks is always counted.
        height = std::max(height, textHeight(cells.value(column), titles ? fonts.strong : fonts.text,
                                             widths.at(column) - 3 * padding));
    return height + 2 * padding;
}

void ReportLayout::placeTable(const ReportBlock &block)
{
    // This comes first because rowHeight() below and drawRow() later read the widths from here.
    widthsOfBlock.insert(&block, columnWidths(block));
    const int rows = block.emptyRowLines > 0 ? 1 : int(block.rows.size());
    const double nameHeight =
        block.text.isEmpty() ? 0 : textHeight(block.text, fonts.heading, body.width()) + gap / 2;
    const double titlesHeight = rowHeight(block, block.titles, true);
    const auto startOnPage = [&](bool continued) {
        if (!block.text.isEmpty())
            placeText(block, -1, nameHeight, continued);
        placeText(block, -2, titlesHeight);
    };
    const double first = rows > 0 ? rowHeight(block, cellsOf(block, 0), false) : 0;
    // The name, the titles and the first row are tested together, so the titles are not left alone
    // at the foot of a page.
    if (!fits(nameHeight + titlesHeight + first) && y > body.top() + 0.01)
        newPage();
    startOnPage(false);
    for (int row = 0; row < rows; ++row) {
        const double height = rowHeight(block, cellsOf(block, row), false);
        // The row's height still holds after a page change, as the column widths are the same on
        // every page.
        if (!fits(height)) {
            newPage();
            startOnPage(true);
        }
        placeText(block, row, height);
    }
    // The gap may carry the position past the end of the body; the next block then fails its fit
    // test and starts a page.
    y += gap;
}

void ReportLayout::draw() const
{
    const int pages = pageIndex + 1;
    for (int index = 0; index < pages; ++index) {
        // The device already has its first page when painting starts, so a page is added only
        // before the later ones.
        if (index > 0)
            device.newPage();
        drawPageFrame(index, pages);
        for (const Placed &item : placed) {
            if (item.page == index)
                drawPlaced(item);
        }
    }
}

void ReportLayout::drawPlaced(const Placed &item) const
{
    const ReportBlock &block = *item.block;
    // Rows and titles have cells; what remains, row -1, is a single text: a paragraph, a heading
    // or a table's name.
    if (item.row >= 0 || item.row == -2) {
        drawRow(item, cellsOf(block, item.row), item.row == -2);
        return;
    }
    QFont font = fonts.text;
    QString text = block.text;
    switch (block.kind) {
    case ReportBlock::Kind::Title:
        font = fonts.title;
        break;
    case ReportBlock::Kind::Heading:
    case ReportBlock::Kind::Table:
        font = fonts.heading;
        if (item.continued)
            text = content.continued.arg(block.text);
        break;
    case ReportBlock::Kind::Strong:
        font = fonts.strong;
        break;
    case ReportBlock::Kind::Text:
        break;
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(item.rect, text, wrapping());
}

void ReportLayout::drawRow(const Placed &item, const QStringList &cells, bool titles) const
{
    const QList<double> widths = widthsOfBlock.value(item.block);
    painter.setFont(titles ? fonts.strong : fonts.text);
    QPen pen(ruleColour);
    // Half a point, whatever the resolution: about 2 units at 300 dpi.
    pen.setWidthF(device.logicalDpiY() / 144.0);
    double x = item.rect.left();
    for (int column = 0; column < widths.size(); ++column) {
        const QRectF cell(x, item.rect.top(), widths.at(column), item.rect.height());
        // The fill comes before the border and the text, which it would otherwise cover.
        if (titles)
            painter.fillRect(cell, titleRowColour);
        painter.setPen(pen);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(padding, padding, -padding, -padding), cells.value(column),
                         wrapping());
        x += widths.at(column);
    }
}

void ReportLayout::drawPageFrame(int index, int pages) const
{
    painter.setFont(fonts.text);
    painter.setPen(Qt::black);
    // The three head texts share one rectangle and differ only in alignment. It ends one padding
    // above the body, which keeps the rule drawn at its lower edge clear of the first block.
    const QRectF head(page.left(), page.top(), page.width(), body.top() - page.top() - padding);
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, content.headLeft);
    painter.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, content.headCentre);
    painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, content.headRight);
    const QRectF foot(page.left(), body.bottom() + padding, page.width(),
                      page.bottom() - body.bottom() - padding);
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter,
                     content.pageOf.arg(QString::number(index + 1), QString::number(pages)));
    QPen pen(ruleColour);
    pen.setWidthF(device.logicalDpiY() / 144.0);
    painter.setPen(pen);
    painter.drawLine(QPointF(page.left(), head.bottom()), QPointF(page.right(), head.bottom()));
    painter.drawLine(QPointF(page.left(), foot.top()), QPointF(page.right(), foot.top()));
}
