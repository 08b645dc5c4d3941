/*
 * Turns report data into blocks and has them laid out on a paged device. For a PDF the device is a
 * writer over a memory buffer, and the finished bytes go to the target path only once the whole
 * report has been painted.
 */
#include "ReportPages.h"

#include "AtomicFile.h"
#include "LanguageTable.h"
#include "ProductIdentity.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportLayout.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

namespace {

constexpr int pdfResolution = 300;

} // namespace

int ReportPages::paint(const ReportData &data, const LanguageTable &language, QPagedPaintDevice &device)
{
    return ReportLayout::paint(ReportDocument::content(data, language), device);
}

QByteArray ReportPages::pdf(const ReportData &data, const LanguageTable &language)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer, which holds a pointer to the buffer, before the bytes
        // are taken.
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        // Resolution and page layout must be set before paint(), because the layout reads both
        // when it is constructed.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
        writer.setTitle(language[ReportDocument::Title] + QStringLiteral(" \u2013 ") + data.name);
        writer.setCreator(ProductIdentity::code + u' ' + ProductIdentity::version);
        paint(data, language, writer);
    }
    return buffer.data();
}

QString ReportPages::writePdf(const ReportData &data, const LanguageTable &language, const QString &path)
{
    return AtomicFile::write(path, pdf(data, language));
}
