#pragma once

#include <QString>

class LanguageTable;
class QPagedPaintDevice;
class QTextDocument;
struct ReportData;

// Lays a report out on the pages of a PDF file or a printer: A4 landscape (the COB Request table
// has twelve columns), the tables' title rows repeated on each page, "Page n of N" under each page.
class ReportPages {
public:
    // Paints the document on the device, which must be set up (page layout, resolution) and not
    // painted on yet. Returns the number of pages.
    static int paint(QTextDocument &document, QPagedPaintDevice &device, const QString &pageOf);

    // The report of the data as PDF bytes.
    static QByteArray pdf(const ReportData &data, const LanguageTable &language);
    // Writes the report of a configuration folder to a PDF file, replacing it atomically. Returns
    // an empty text or the reason.
    static QString writePdf(const ReportData &data, const LanguageTable &language, const QString &path);
    // The document of the data, in the fonts of the report.
    static void fill(QTextDocument &document, const ReportData &data, const LanguageTable &language);
};
