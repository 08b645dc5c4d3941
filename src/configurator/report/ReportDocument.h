#pragma once

#include "ReportContent.h"

#include <QDateTime>
#include <QString>

class LanguageTable;
struct ReportData;

// The blocks of a configuration report: first a summary a reviewer reads on the first page (the
// findings by severity, the bus loads, whether the image in bin/ is this configuration's, each
// file's time and checksum, a block to sign); then the communication parameters as what they
// mean, both tables with all their columns, the check's findings, the image, and the differences
// from another folder when one was given.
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
        NoImage = 566,
        PageOf = 567,
        SaveAsPdf = 568,
        Print = 569,
        PdfFilter = 571,
        Saved = 572,
        BusEstimates = 573,
        Composed = 574,
        NoRows = 575,
        ImageUnreadable = 576,
        CannotWrite = 577,
        Summary = 482,
        FindingsBySeverity = 483,
        BusLoads = 484,
        ImageInBin = 485,
        ImageMatches = 486,
        ImageDiffers = 487,
        ImageNotCompared = 488,
        Files = 489,
        File = 490,
        Modified = 491,
        Sha256 = 492,
        Reading = 493,
        FileRead = 494,
        FileMissing = 495,
        PreparedBy = 496,
        CheckedBy = 497,
        Revision = 498,
        Continued = 499,
        ComparisonWith = 578,
        ComparisonFailed = 579,
        NoDifferences = 580,
        Difference = 581,
        Where = 582,
        ThisConfiguration = 583,
        OtherFolder = 584,
        Added = 585, // then Removed, Changed, Moved, Bytes
        PdfOrPrint = 590,
        SavePdfButton = 591,
        PrintButton = 592,
        CancelButton = 593,
        Yes = 594,
        No = 595,
        ParityNone = 596, // then Odd, Even
        FileUnreadable = 599,
        CompareWithRead = 481,
    };

    static ReportContent content(const ReportData &data, const LanguageTable &language);

    // "2027-01-02 03:34 UTC+01:00": the same for every reader, wherever the paper goes.
    static QString isoDate(const QDateTime &time);
    // The state of the image in bin/ in one sentence.
    static QString imageState(const ReportData &data, const LanguageTable &language);
};
