/*
 * Shows a MonitorReport as a flat, read-only Qt table: first the configured rows, then the
 * unmatched requests. setReport swaps in a whole new copy of the report and tells the views what
 * changed; after that data answers each cell from the copy, through text and colour. Both of these
 * decide by comparing the line number with the count of configured rows, and cells are formatted
 * anew on each request. Column numbers double as offsets into the language table, so their order
 * matters.
 */
#include "MonitorTableModel.h"

#include "LanguageTable.h"
#include "MonitorTexts.h"
#include "WatchTableModel.h"

#include <QColor>

namespace {

QString requestText(int slave, int function, int address, int count)
{
    // Slave 9, function 3, address 100 and count 4 give "9 / 03 / 100 / 4". The function is
    // decimal, so a multiple register write reads 16.
    return QStringLiteral("%1 / %2 / %3 / %4")
        .arg(slave)
        .arg(function, 2, 10, QLatin1Char('0'))
        .arg(address)
        .arg(count);
}

QString milliseconds(double ms)
{
    return QString::number(ms, 'f', 1);
}

QString valuesText(const QList<quint16> &values)
{
    QStringList texts;
    for (const quint16 value : values)
        texts.append(QString::number(value));
    return texts.join(QStringLiteral(", "));
}

WatchReport::State watchState(MonitorReport::State state)
{
    // The states are translated only to borrow the watch's colours. Unexpected shares the colour
    // of Late.
    switch (state) {
    case MonitorReport::State::AsPlanned:
        return WatchReport::State::AsPlanned;
    case MonitorReport::State::Late:
    case MonitorReport::State::Unexpected:
        return WatchReport::State::Late;
    case MonitorReport::State::Missing:
        return WatchReport::State::Missing;
    case MonitorReport::State::Waiting:
        return WatchReport::State::Waiting;
    case MonitorReport::State::NotCyclic:
        break;
    }
    return WatchReport::State::NotCyclic;
}

} // namespace

// The language table is kept by reference, so it has to outlive the model.
MonitorTableModel::MonitorTableModel(const LanguageTable &language, QObject *parent)
    : QAbstractTableModel(parent), m_language(language)
{
}

void MonitorTableModel::setReport(const MonitorReport &report)
{
    const bool sameShape =
        report.lines.size() == m_report.lines.size() && report.unmatched.size() == m_report.unmatched.size();
    if (!sameShape)
        beginResetModel();
    // The assignment has to lie between beginResetModel and endResetModel when the shape changes,
    // as views may ask for the old row count until the reset begins.
    m_report = report;
    if (!sameShape)
        endResetModel();
    else if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

const TrialRow *MonitorTableModel::planAt(int line) const
{
    // The pointer leads into m_report, so it must not be kept across the next setReport. Unmatched
    // lines and numbers out of range give nullptr.
    return line >= 0 && line < m_report.lines.size() ? &m_report.lines.at(line).plan : nullptr;
}

int MonitorTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_report.lines.size() + m_report.unmatched.size());
}

int MonitorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Failures is column 7, so its title is entry 672 + 7 = 679. A column inserted into the enum
    // shifts the titles after it unless the language table follows.
    return m_language.text(MonitorTexts::ColumnTable + section);
}

void MonitorTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The cells are refreshed as well, since states and the mark for unconfigured requests are
    // texts of the language table too.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QVariant MonitorTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    // The tooltip repeats the cell, so a text cut off by a narrow column can still be read in
    // full.
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::BackgroundRole:
        return colour(index.row());
    case Qt::TextAlignmentRole:
        // Counts and times line up on the right; Values is a list of varying length and stays on
        // the left.
        return index.column() >= Requests && index.column() != Values
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QColor MonitorTableModel::colour(int line) const
{
    if (line < m_report.lines.size())
        return WatchTableModel::stateColour(watchState(m_report.lines.at(line).state));
    // Lines past the configured rows get the same colour that watchState gives to Unexpected.
    return WatchTableModel::stateColour(WatchReport::State::Late);
}

QString MonitorTableModel::text(int line, int column) const
{
    const bool configured = line < m_report.lines.size();
    const MonitorReport::Exchanges &heard = configured
                                                ? m_report.lines.at(line).heard
                                                : m_report.unmatched.at(line - m_report.lines.size()).heard;
    switch (column) {
    case Table:
        if (!configured)
            return m_language.text(MonitorTexts::NotConfigured);
        return m_report.lines.at(line).plan.isWrite() ? QStringLiteral("COB Setting")
                                                      : QStringLiteral("COB Request");
    case Row:
        return configured ? QString::number(m_report.lines.at(line).plan.row) : QString();
    case Request:
        if (configured) {
            const TrialRow &row = m_report.lines.at(line).plan;
            // The period is added for cyclic rows only, as in "9 / 03 / 100 / 4 @ 500 ms".
            return requestText(row.slave, row.functionCode(), row.address, row.count) +
                   (row.isCyclic() ? QStringLiteral(" @ %1 ms").arg(row.cycTimeMs) : QString());
        } else {
            const MonitorReport::Unmatched &entry = m_report.unmatched.at(line - m_report.lines.size());
            return requestText(entry.slave, entry.function, entry.address, entry.count);
        }
    case State:
        return configured ? MonitorReport::stateText(m_report.lines.at(line).state, m_language)
                          : MonitorReport::stateText(MonitorReport::State::Unexpected, m_language);
    case Requests:
        return QString::number(heard.requests);
    case Period:
        // The cell shows mean and worst, and stays empty until a period was measured, so that "0.0
        // / 0.0" is not taken for a result.
        return heard.periods > 0 ? milliseconds(heard.meanPeriodMs()) + QStringLiteral(" / ") +
                                       milliseconds(heard.worstPeriodMs)
                                 : QString();
    case Answers:
        return QString::number(heard.answers);
    case Failures:
        // The total comes first, then its parts: "7 (E2 S3 L1 D1)" is 2 exceptions, 3 silences, 1
        // late answer and 1 damaged.
        return heard.failures() > 0 ? QStringLiteral("%1 (E%2 S%3 L%4 D%5)")
                                          .arg(heard.failures())
                                          .arg(heard.exceptions)
                                          .arg(heard.silences)
                                          .arg(heard.lateAnswers)
                                          .arg(heard.damaged)
                                    : QStringLiteral("0");
    case Response:
        // Exceptions count here because meanResponseMs divides by answers and exceptions together.
        return heard.answers + heard.exceptions > 0
                   ? milliseconds(heard.meanResponseMs()) + QStringLiteral(" / ") +
                         milliseconds(heard.worstResponseMs)
                   : QString();
    case Values:
        return valuesText(heard.values);
    default:
        return {};
    }
}
