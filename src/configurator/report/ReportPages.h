#pragma once

#include <QByteArray>
#include <QString>

class LanguageTable;
class QPagedPaintDevice;
struct ReportData;

// A report on the pages of a PDF file or a printer: A4 landscape (the COB Request table has
// twelve columns), laid out by ReportLayout.
class ReportPages {
public:
    // Paints the report on the device, which must be set up (page layout, resolution) and not
    // painted on yet. Returns the number of pages.
    static int paint(const ReportData &data, const LanguageTable &language, QPagedPaintDevice &device);

    // The report of the data as PDF bytes.
    static QByteArray pdf(const ReportData &data, const LanguageTable &language);
    // Writes the report of a configuration folder to a PDF file, replacing it atomically. Returns
    // an empty text or the reason.
    static QString writePdf(const ReportData &data, const LanguageTable &language, const QString &path);
};
