/*
 * Counts and filters the findings of a report and puts its numbers into words. The texts are
 * worked out from the findings list at each call, so they reflect what the rules have appended up
 * to then.
 */
#include "CheckReport.h"

#include "CheckTexts.h"
#include "LanguageTable.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

QString countText(const LanguageTable &language, int firstText, int count)
{
    // The plural entry must directly follow the singular one in the language table: 1 error takes
    // entry 815, while 0 or 2 errors take 816.
    return language.text(count == 1 ? firstText : firstText + 1).arg(count);
}

} // namespace

int CheckReport::count(Finding::Severity severity) const
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [severity](const Finding &finding) { return finding.severity == severity; }));
}

bool CheckReport::hasErrorOrWarning() const
{
    return count(Finding::Severity::Error) > 0 || count(Finding::Severity::Warning) > 0;
}

QList<Finding> CheckReport::findingsIn(Finding::File file) const
{
    QList<Finding> selected;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(selected),
                 [file](const Finding &finding) { return finding.file == file; });
    return selected;
}

QString CheckReport::summary(const LanguageTable &language) const
{
    QStringList counts;
    const int errors = count(Finding::Severity::Error);
    const int warnings = count(Finding::Severity::Warning);
    const int notes = count(Finding::Severity::Note);
    // Each severity owns a pair of entries, in the order errors, warnings, notes: 815, 817 and 819
    // are the singulars. Errors and warnings are listed even at 0, notes only when there are some.
    counts << countText(language, CheckTexts::ErrorCount, errors)
           << countText(language, CheckTexts::ErrorCount + 2, warnings);
    if (notes > 0)
        counts << countText(language, CheckTexts::ErrorCount + 4, notes);
    const QString head =
        findings.isEmpty() ? language.text(CheckTexts::NoFinding) : counts.join(QStringLiteral(", "));
    const QString budget =
        language.text(CheckTexts::BudgetSummary)
            .arg(roundedUp(modbusCycleMs), percentText(serialLoadPercent), percentText(canLoadPercent));
    return head + QStringLiteral(" \u2014 ") + budget;
}

QString CheckReport::errorCountText(const LanguageTable &language) const
{
    return countText(language, CheckTexts::ErrorCount, count(Finding::Severity::Error));
}

QString CheckReport::roundedUp(double value)
{
    // The small subtraction keeps floating-point noise from adding a unit: 412.0000000001 stays
    // 412, while 412.001 becomes 413.
    return QString::number(qRound64(std::ceil(value - 1e-9)));
}

QString CheckReport::percentText(double percent)
{
    // A small load rounded up would read as 1 %; a load of nothing stays 0 %.
    if (percent > 0 && percent < 1)
        return QStringLiteral("< 1");
    return roundedUp(percent);
}
