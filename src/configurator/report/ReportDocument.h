#pragma once

#include <QString>

class LanguageTable;
struct ReportData;

// The text of a configuration report as a rich-text document: the configuration's name, folder,
// date and program version; the communication parameters; both tables with all their columns
// (their title rows repeat on every page); the check's findings and bus estimates; the image.
class ReportDocument {
public:
    // The language entries of the report's own texts.
    enum Text {
        ReportButton = 551,
        ReportHint = 552,
        Title = 553,
        Configuration = 554,
        Folder = 555,
        Date = 556,
        ProgramVersion = 557,
        Parameters = 558,
        Parameter = 559,
        Value = 560,
        Findings = 561,
        Image = 562,
        Checksum = 563,
        Records = 564,
        ImageOlder = 565,
        NoImage = 566,
        PageOf = 567,
        SaveAsPdf = 568,
        Print = 569,
        PdfOrPrint = 570,
        PdfFilter = 571,
        Saved = 572,
        BusEstimates = 573,
        Composed = 574,
        NoRows = 575,
        ImageUnreadable = 576,
        CannotWrite = 577,
        FilesUnreadable = 58,
    };

    static QString html(const ReportData &data, const LanguageTable &language);
};
