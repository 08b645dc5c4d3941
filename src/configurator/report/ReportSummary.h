#pragma once

#include "ReportContent.h"

#include <QList>

class LanguageTable;
struct ReportData;

// The first page of a report: what the configuration is, what the check found by severity, the
// estimated bus loads, whether the image in bin/ is this configuration's, each file's time and
// short checksum (and a file that cannot be read, said here and not only under its table), and a
// block to sign on paper.
class ReportSummary {
public:
    static QList<ReportBlock> blocks(const ReportData &data, const LanguageTable &language);

    // The first 16 hexadecimal digits of a digest: enough to tell two files apart on paper.
    static QString shortDigest(const QString &sha256);
};
