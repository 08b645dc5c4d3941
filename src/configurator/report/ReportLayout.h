#pragma once

#include "ReportContent.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;

// Puts a report's blocks on the pages of a PDF file or a printer. A table row is never split:
// a row that does not fit goes to the next page, where the table's name (marked as continued)
// and its column titles come first. A heading stays with what follows it. Every page has a
// running head (name, date, checksum) and "Page n of N" at its foot.
class ReportLayout {
public:
    // Paints the content on the device, which must be set up (page layout, resolution) and not
    // painted on yet. Returns the number of pages.
    static int paint(const ReportContent &content, QPagedPaintDevice &device);

private:
    struct Placed {
        int page = 0;
        const ReportBlock *block = nullptr;
        int row = -1; // -1: the block's heading or paragraph; -2: a table's titles; else a row
        bool continued = false;
        QRectF rect;
    };
    struct Fonts {
        QFont title;
        QFont heading;
        QFont text;
        QFont strong;
    };

    ReportLayout(const ReportContent &content, QPagedPaintDevice &device, QPainter &painter);
    void place();
    void placeTable(const ReportBlock &block);
    void placeText(const ReportBlock &block, int row, double height, bool continued = false);
    void newPage();
    void draw() const;
    void drawPlaced(const Placed &placed) const;
    void drawRow(const Placed &placed, const QStringList &cells, bool titles) const;
    void drawPageFrame(int page, int pages) const;

    double textHeight(const QString &text, const QFont &font, double width) const;
    QList<double> columnWidths(const ReportBlock &block) const;
    double rowHeight(const ReportBlock &block, const QStringList &cells, bool titles) const;
    QStringList cellsOf(const ReportBlock &block, int row) const;
    bool fits(double height) const { return y + height <= body.bottom() + 0.01; }

    const ReportContent &content;
    QPagedPaintDevice &device;
    QPainter &painter;
    Fonts fonts;
    QRectF page; // the printable area
    QRectF body; // between the running head and the foot
    double padding = 0;
    double gap = 0;
    double y = 0;
    int pageIndex = 0;
    QList<Placed> placed;
    QHash<const ReportBlock *, QList<double>> widthsOfBlock;
};
