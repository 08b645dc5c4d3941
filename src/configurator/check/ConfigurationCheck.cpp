/*
 * Runs the rule sets one after another over a configuration and gathers their findings into a
 * report sorted by severity. ConfigurationCheck::check works on data in memory; checkFolder reads
 * the folder, passes the data to check and then adds what a trial run of the composer refuses. The
 * valid frame rows are built once and shared by the network and budget rules, whereas the editor
 * and conversion rules see the cell texts as they are.
 */
#include "ConfigurationCheck.h"

#include "BudgetRules.h"
#include "CheckTexts.h"
#include "ConversionRules.h"
#include "EditorRules.h"
#include "FrameRow.h"
#include "LanguageTable.h"
#include "NetworkRules.h"
#include "USavebincc.h"
#include "XmlRowList.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Severity and file keep the defaults of Finding: an error about the configuration as a whole.
Finding configurationError(const char *rule, const QString &text)
{
    Finding finding;
    finding.rule = QString::fromLatin1(rule);
    finding.text = text;
    return finding;
}

// Rows of a list file as the composer counts them: every child node of the root.
int fileRowCount(const QString &path)
{
    XmlRowList list;
    QString error;
    // A missing or unreadable list counts as 0 rows here and adds no finding; read errors are
    // reported by ConfigurationData.
    if (!QFileInfo::exists(path) || !XmlRowList::load(path, 0, list, error))
        return 0;
    return list.total;
}

void composeFindings(const QString &folder, const LanguageTable &language, QList<Finding> &findings)
{
    const QDir dir(folder);
    const QString requests = dir.filePath(Finding::fileName(Finding::File::CobRequest));
    const QString settings = dir.filePath(Finding::fileName(Finding::File::CobSetting));
    const int records = fileRowCount(requests) + fileRowCount(settings);
    // Exactly Max_Records is still allowed. Beyond it the composer is not run, so the excess is
    // reported once, with both numbers.
    if (records > USavebincc::Max_Records) {
        findings.append(configurationError(
            "too-many-records",
            language.text(CheckTexts::TooManyRecords).arg(records).arg(USavebincc::Max_Records)));
        return;
    }
    USavebincc composer;
    composer.setFiles(dir.filePath(Finding::fileName(Finding::File::ParGen)), requests, settings);
    if (!composer.Create_Bin())
        findings.append(configurationError("compose", composer.errorText()));
}

// Errors first, then warnings, then notes; within each the order of the rules and rows.
void sortBySeverity(QList<Finding> &findings)
{
    // The comparison relies on the enum order Error, Warning, Note, and the sort must be stable to
    // keep the order within a severity.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return int(a.severity) < int(b.severity); });
}

} // namespace

CheckReport ConfigurationCheck::check(const ConfigurationData &data, const LanguageTable &language)
{
    CheckReport report;
    // Read errors go in first, so after the stable sort they stand ahead of the errors the rules
    // find.
    report.findings = data.readFindings;
    EditorRules::apply(data, language, report.findings);
    ConversionRules::apply(data, language, report.findings);
    const QList<FrameRow> frames = FrameRow::validRows(data.requests, data.settings);
    NetworkRules::apply(data, frames, language, report.findings);
    BudgetRules::apply(data, frames, language, report);
    sortBySeverity(report.findings);
    return report;
}

CheckReport ConfigurationCheck::checkFolder(const QString &folder, const LanguageTable &language)
{
    CheckReport report = check(ConfigurationData::readFolder(folder), language);
    composeFindings(folder, language, report.findings);
    // Sorted again because the composer's errors were appended after the warnings and notes that
    // check had already put in order.
    sortBySeverity(report.findings);
    return report;
}
