#include "ReportPages.h"

#include "AtomicFile.h"
#include "LanguageTable.h"
#include "ProductIdentity.h"
#include "ReportData.h"
#include "ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

constexpr int pdfResolution = 300;
constexpr double footerPoints = 18;

} // namespace

void ReportPages::fill(QTextDocument &document, const ReportData &data, const LanguageTable &language)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 14pt; } h2 { font-size: 11pt; } "
                                                 "th { background-color: #e8e8e8; }"));
    document.setHtml(ReportDocument::html(data, language));
}

int ReportPages::paint(QTextDocument &document, QPagedPaintDevice &device, const QString &pageOf)
{
    QPainter painter(&device);
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const double footer = footerPoints * device.logicalDpiY() / 72.0;
    const QSizeF page(area.width(), area.height() - footer);
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(page);
    const int pages = document.pageCount();
    QFont footerFont = document.defaultFont();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        painter.save();
        const QRectF clip(0, index * page.height(), page.width(), page.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(QFont(footerFont, &device));
        painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignCenter,
                         pageOf.arg(QString::number(index + 1), QString::number(pages)));
    }
    return pages;
}

QByteArray ReportPages::pdf(const ReportData &data, const LanguageTable &language)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 10), QPageLayout::Millimeter));
        writer.setTitle(language[ReportDocument::Title] + QStringLiteral(" \u2013 ") + data.name);
        writer.setCreator(ProductIdentity::code + u' ' + ProductIdentity::version);
        QTextDocument document;
        fill(document, data, language);
        paint(document, writer, language[ReportDocument::PageOf]);
    }
    return buffer.data();
}

QString ReportPages::writePdf(const ReportData &data, const LanguageTable &language, const QString &path)
{
    return AtomicFile::write(path, pdf(data, language));
}
