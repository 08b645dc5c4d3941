/*
 * Warns about a request row marked Float to Int when its Mol Fact is a number that
 * CobRequestTable's list of factors lacks. The rows arrive as raw cell texts, so one condition
 * first drops those without a usable factor, and what remains becomes a warning on the Mol Fact
 * cell. Rows of the settings table are not looked at.
 */
#include "ConversionRules.h"

#include "Blanks.h"
#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

#include <algorithm>

namespace {

bool isListedFactor(const QString &text)
{
    const std::optional<qint32> value = IntegerText::parse(text.trimmed());
    if (!value)
        return false;
    const QStringList factors = CobRequestTable::molFactors();
    // The comparison is between integers, not texts, so another spelling that parses to a listed
    // value still counts as listed.
    return std::any_of(factors.begin(), factors.end(),
                       [&value](const QString &factor) { return factor.toInt() == *value; });
}

bool isStatusType(const QString &type)
{
    return type == QLatin1String("Coil Status") || type == QLatin1String("Input Status");
}

} // namespace

void ConversionRules::apply(const ConfigurationData &data, const LanguageTable &language,
                            QList<Finding> &findings)
{
    using T = CobRequestTable;
    for (int i = 0; i < data.requests.size(); ++i) {
        const QStringList &cells = data.requests.at(i);
        // The column constants count from 1 and the list from 0. For a row with too few cells
        // value() yields an empty text, where at() would be out of range.
        const auto cell = [&cells](int column) { return cells.value(column - 1); };
        // A status type, a blank factor or one that is no number, with Float to Int, is a cell
        // error of the editor already.
        if (cell(T::FloatToInt).compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0 ||
            isStatusType(cell(T::Type)) || Blanks::isBlank(cell(T::MolFact)) ||
            !IntegerText::parse(cell(T::MolFact)) || isListedFactor(cell(T::MolFact)))
            continue;
        Finding finding;
        finding.severity = Finding::Severity::Warning;
        finding.file = Finding::File::CobRequest;
        finding.row = i + 1;
        finding.column = T::MolFact;
        finding.rule = QStringLiteral("mol-fact");
        finding.text = language.text(CheckTexts::MolFactOutsideList)
                           .arg(cell(T::MolFact).trimmed(), T::molFactors().join(QStringLiteral(", ")));
        findings.append(finding);
    }
}
