/*
 * Runs the configuration check on the values being edited and shows its findings on the matching
 * widgets. reload comes first: refresh checks a copy of the tables it cached, with the current
 * parameters put in, and so reads no file itself. Each refresh works out all marks anew, and the
 * saved tooltips let a mark be redrawn or removed without losing the field's own hint.
 */
#include "FieldMarks.h"

#include "ConfigurationCheck.h"
#include "ConfiguratorState.h"
#include "FindingPlace.h"

#include <QWidget>
#include <utility>

FieldMarks::FieldMarks(ConfiguratorState &state, QHash<QString, QWidget *> fields)
    : state(state), fields(std::move(fields))
{
}

void FieldMarks::reload()
{
    tables = ConfigurationData::readFiles(QString(), state.File_COB_Request, state.File_COB_Setting);
    // Findings from reading the files would otherwise travel along in every copy that refresh
    // checks.
    tables.readFindings.clear();
}

void FieldMarks::refresh(const ParGenData &parGen)
{
    ConfigurationData data = tables;
    data.parGen = parGen;
    QHash<QString, QString> texts;
    QHash<QString, Finding::Severity> gravest;
    for (const Finding &finding :
         ConfigurationCheck::check(data, state.Lang_Table).findingsIn(Finding::File::ParGen)) {
        QString &text = texts[finding.parameter];
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + finding.text;
        const auto known = gravest.constFind(finding.parameter);
        // A lower severity number is graver: of findings numbered 2, 0 and 1 the field keeps 0.
        if (known == gravest.constEnd() || int(finding.severity) < int(*known))
            gravest.insert(finding.parameter, finding.severity);
    }
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        if (texts.contains(field.key()))
            mark(field.value(), texts.value(field.key()), FindingPlace::colour(gravest.value(field.key())));
        else
            unmark(field.value());
    }
    marks = texts;
}

QString FieldMarks::markText(const QString &parameter) const
{
    return marks.value(parameter);
}

void FieldMarks::mark(QWidget *field, const QString &text, const QColor &colour)
{
    // Only the first mark saves the tooltip; at a second one it already contains mark text, which
    // would then be taken for the hint.
    if (!hints.contains(field))
        hints.insert(field, field->toolTip());
    const QString hint = hints.value(field);
    field->setToolTip(hint.isEmpty() ? text : text + QStringLiteral("\n\n") + hint);
    field->setStyleSheet(
        QStringLiteral("#%1 { border: 2px solid %2; }").arg(field->objectName(), colour.name()));
}

void FieldMarks::unmark(QWidget *field)
{
    if (!hints.contains(field))
        return;
    // take also forgets the saved hint, so the next mark saves the tooltip afresh.
    field->setToolTip(hints.take(field));
    field->setStyleSheet(QString());
}
