/*
 * Presents a trial to a table view, one line per plan row. The model keeps no copy of the rows or
 * results: each request from the view reads the trial by row index, so the trial must outlive the
 * model. Changes in the trial therefore reach the view only when reset or rowUpdated is called
 * after them. The display texts also serve other readers of the model, such as the CSV export.
 */
#include "TrialTableModel.h"

#include "BusTrial.h"
#include "CheckTexts.h"
#include "LanguageTable.h"
#include "RowText.h"
#include "TrialTexts.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QLocale>
#include <QStyle>

namespace {

// An invalid colour means no colouring, and the caller tests for that. Skipped and stopped rows
// share one grey, as neither ended with a result from the slave.
QColor outcomeColour(RowResult::Outcome outcome)
{
    switch (outcome) {
    case RowResult::Outcome::Answered:
        return QColor(0xC8, 0xF0, 0xC8);
    case RowResult::Outcome::Exception:
        return QColor(0xFF, 0xDC, 0xA8);
    case RowResult::Outcome::NoAnswer:
        return QColor(0xFF, 0xBE, 0xBE);
    case RowResult::Outcome::Damaged:
        return QColor(0xF0, 0xC8, 0xF0);
    case RowResult::Outcome::Late:
        return QColor(0xFF, 0xE8, 0xA0);
    case RowResult::Outcome::Skipped:
    case RowResult::Outcome::Stopped:
        return QColor(0xDC, 0xDC, 0xDC);
    case RowResult::Outcome::NotSent:
        break;
    }
    return {};
}

QStyle::StandardPixmap outcomePixmap(RowResult::Outcome outcome)
{
    switch (outcome) {
    case RowResult::Outcome::Answered:
        return QStyle::SP_DialogApplyButton;
    case RowResult::Outcome::Exception:
        return QStyle::SP_MessageBoxWarning;
    case RowResult::Outcome::NoAnswer:
        return QStyle::SP_MessageBoxCritical;
    case RowResult::Outcome::Damaged:
        return QStyle::SP_BrowserStop;
    case RowResult::Outcome::Late:
        return QStyle::SP_MessageBoxWarning;
    case RowResult::Outcome::Skipped:
    case RowResult::Outcome::Stopped:
    case RowResult::Outcome::NotSent:
        break;
    }
    // Stands for no icon. The caller compares with this value before it asks the style for one.
    return QStyle::SP_CustomBase;
}

// In the user's locale: "12,4" in Italian.
QString milliseconds(double value)
{
    // Differs from the report's text table, which keeps a decimal point in every locale.
    return QLocale().toString(value, 'f', 1);
}

} // namespace

TrialTableModel::TrialTableModel(const BusTrial &trial, const LanguageTable &language, QObject *parent)
    : QAbstractTableModel(parent), m_trial(trial), m_language(language)
{
}

int TrialTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_trial.plan().rows.size());
}

int TrialTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrialTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the column enumeration, since the section number is the index. A new
    // column needs its title at the same place here.
    static const int texts[] = {TrialTexts::ColumnTable,   TrialTexts::ColumnRequest,
                                TrialTexts::ColumnOutcome, TrialTexts::ColumnValues,
                                TrialTexts::ColumnTime,    TrialTexts::ColumnCounts,
                                TrialTexts::ColumnPeriod,  TrialTexts::CycleMet};
    // The range is tested before the array is read, so a section outside it gives an empty title.
    return section >= 0 && section < ColumnCount ? m_language.text(texts[section]) : QString();
}

QVariant TrialTableModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current plan because an index made before the plan changed
    // may point past its end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowResult &result = m_trial.results().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        // The request also in the register numbers technicians use (40001 for holding registers, …).
        if (index.column() == Request)
            return text(index.row(), index.column()) + QLatin1Char('\n') +
                   m_language.text(TrialTexts::RegisterNumbers)
                       .arg(RowText::registerNumbers(m_trial.plan().rows.at(index.row())));
        return text(index.row(), index.column());
    case Qt::BackgroundRole:
        if (index.column() == Outcome && outcomeColour(result.outcome).isValid())
            return outcomeColour(result.outcome);
        // A request stopped by Max Error is marked in the same red as a missing answer, in its
        // Cyclic Time cell, whatever the outcome cell shows.
        if (index.column() == CyclicTime && result.stoppedByMaxError)
            return outcomeColour(RowResult::Outcome::NoAnswer);
        return {};
    case Qt::DecorationRole:
        if (index.column() == Outcome && outcomePixmap(result.outcome) != QStyle::SP_CustomBase)
            return QApplication::style()->standardIcon(outcomePixmap(result.outcome));
        return {};
    case Qt::TextAlignmentRole:
        // Only the times are set to the right, so that their decimals line up. An empty value
        // leaves the view's default alignment.
        return index.column() == Time ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QString TrialTableModel::text(int row, int column) const
{
    const TrialRow &trialRow = m_trial.plan().rows.at(row);
    const RowResult &result = m_trial.results().at(row);
    const bool timed = result.timed();
    switch (column) {
    case Row: {
        // The table's name is trimmed because the shared text may carry spaces around it.
        const QString place =
            QStringLiteral("%1 %2")
                .arg(m_language.text(trialRow.isWrite() ? CheckTexts::CobSetting : CheckTexts::CobRequest)
                         .trimmed())
                .arg(trialRow.row);
        // The row's name (Mnemonic) under its place, when it has one.
        return trialRow.mnemonic.trimmed().isEmpty()
                   ? place
                   : place + QLatin1Char('\n') + trialRow.mnemonic.trimmed();
    }
    case Request:
        return RowText::request(trialRow, m_language);
    case Outcome:
        return RowText::outcome(result, m_language);
    case Values: {
        // The check's error explains why the row has no values.
        if (result.outcome == RowResult::Outcome::Skipped)
            return trialRow.skipText;
        const QString floats = RowText::floats(trialRow, result, m_language, QLocale());
        const QString values = RowText::values(trialRow, result);
        // Raw values come first and the floats after the equals sign. Rows without floats show the
        // raw values alone.
        return floats.isEmpty() ? values : values + QStringLiteral(" = ") + floats;
    }
    case Time:
        return timed ? milliseconds(result.responseMs) : QString();
    case Counts:
        // Empty until the first request is counted, and for rows that are not read cyclically,
        // rather than showing "0 / 0".
        return result.requests > 0 && trialRow.isCyclic()
                   ? QStringLiteral("%1 / %2").arg(result.requests).arg(result.failures())
                   : QString();
    case Period:
        // Mean first, then worst. With no period measured yet the cell stays empty, so no mean is
        // asked for without data.
        return result.periods > 0 ? QStringLiteral("%1 / %2").arg(milliseconds(result.meanPeriodMs()),
                                                                  milliseconds(result.worstPeriodMs))
                                  : QString();
    case CyclicTime:
        // Tested first, so a stopped request does not show as met on the strength of its earlier
        // periods. The three texts are consecutive in the language table: met, not met, stopped.
        // Moving one of them breaks the offsets used here.
        if (result.stoppedByMaxError)
            return m_language.text(TrialTexts::CycleMet + 2);
        if (!trialRow.isCyclic() || result.periods == 0)
            return {};
        return m_language.text(m_trial.cyclicTimeMet(row) ? TrialTexts::CycleMet : TrialTexts::CycleMet + 1);
    default:
        return {};
    }
}

void TrialTableModel::reset()
{
    // Nothing happens between the two calls because the rows live in the trial. The pair makes the
    // views drop their indexes and ask for the row count and cells again, which is needed when the
    // number of rows changes.
    beginResetModel();
    endResetModel();
}

void TrialTableModel::rowUpdated(int row)
{
    // Covers the whole line, since one result feeds several columns: outcome, values, time, counts
    // and period. The row must already exist in the plan, as this signal cannot add or remove
    // lines.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
