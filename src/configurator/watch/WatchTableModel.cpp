/*
 * Shows the latest WatchReport as a flat table, with the configured lines first and the unknown
 * identifiers after them. Cell texts and colours are not stored: text and rowColour work them out
 * from m_report whenever the view asks. setReport therefore takes down the old texts before it
 * replaces the report, then compares and signals only what differs. The order of the Column enum
 * matters beyond the cells, since the header texts and the alignment are derived from it.
 */
#include "WatchTableModel.h"

#include "CandumpLine.h"
#include "CheckTexts.h"
#include "LanguageTable.h"
#include "WatchJson.h"
#include "WatchTexts.h"

#include <QColor>
#include <QDateTime>

namespace {

// Without a period the cell stays empty, so that it is not read as a measured 0.0 ms.
QString periodText(bool has, double ms)
{
    return has ? QString::number(ms, 'f', 1) : QString();
}

QString lastTimeText(const FrameStatistics &seen)
{
    // With no frame seen there is no last time to show.
    if (seen.count() == 0)
        return {};
    return WatchReport::clockText(seen.lastUs());
}

// The columns that show what was seen of an identifier, configured or not.
QString seenText(const FrameStatistics &seen, int column)
{
    switch (column) {
    case WatchTableModel::Frames:
        return QString::number(seen.count());
    case WatchTableModel::LastData:
        return QString::fromLatin1(seen.lastData().toHex(' ').toUpper());
    case WatchTableModel::LastTime:
        return lastTimeText(seen);
    case WatchTableModel::MeanMs:
        return periodText(seen.hasPeriod(), seen.meanPeriodMs());
    case WatchTableModel::ShortestMs:
        return periodText(seen.hasPeriod(), seen.shortestPeriodMs());
    case WatchTableModel::LongestMs:
        return periodText(seen.hasPeriod(), seen.longestPeriodMs());
    // Both kinds of row end here for columns they do not handle themselves, so Row, Mnemonic and
    // PlannedMs stay empty for an unknown identifier.
    default:
        return {};
    }
}

} // namespace

WatchTableModel::WatchTableModel(const LanguageTable &language, QObject *parent)
    : QAbstractTableModel(parent), m_language(language)
{
}

int WatchTableModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks for the children of a cell with a valid parent; a table has none, so the answer must
    // be 0.
    return parent.isValid() ? 0 : int(m_report.lines.size() + m_report.unknown.size());
}

int WatchTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Cells are compared by row position, so lines and unknown identifiers should keep their order
// from one report to the next; otherwise a selection would stay on its row while the identifier in
// it changed.
void WatchTableModel::setReport(const WatchReport &report)
{
    const bool sameLines = report.lines.size() == m_report.lines.size();
    const bool grows = report.unknown.size() >= m_report.unknown.size();
    // A different number of lines would shift the unknown rows, and fewer unknown identifiers
    // would mean removed rows; neither can be expressed as rows added at the end, so the view
    // starts afresh.
    if (!sameLines || !grows) {
        beginResetModel();
        m_report = report;
        endResetModel();
        return;
    }
    const int oldRows = rowCount();
    const int newRows = int(report.lines.size() + report.unknown.size());
    // These must be collected while m_report still holds the old report, because text and
    // rowColour read it.
    QVector<QStringList> before(oldRows);
    QVector<QColor> colourBefore(oldRows);
    for (int row = 0; row < oldRows; ++row) {
        colourBefore[row] = rowColour(row);
        for (int column = 0; column < ColumnCount; ++column)
            before[row].append(text(row, column));
    }
    if (newRows > oldRows) {
        // The rows must be announced before m_report changes, as rowCount follows it at once. With
        // 16 lines, going from 2 to 4 unknown identifiers inserts rows 18 to 19.
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        m_report = report;
        endInsertRows();
    } else {
        m_report = report;
    }
    // Only the old rows are compared; the view already learned of the new ones from the insertion.
    for (int row = 0; row < oldRows; ++row) {
        // A new colour changes the look of every cell of the row, whatever its text.
        if (rowColour(row) != colourBefore[row]) {
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            continue;
        }
        // One signal per row covers the span from the first to the last changed column. If Frames
        // (4) and LastTime (6) changed, columns 4 to 6 are redrawn, LastData included.
        int first = -1;
        int last = -1;
        for (int column = 0; column < ColumnCount; ++column) {
            if (text(row, column) != before[row][column]) {
                first = first < 0 ? column : first;
                last = column;
            }
        }
        if (first >= 0)
            emit dataChanged(index(row, first), index(row, last));
    }
}

void WatchTableModel::languageChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // An empty table has no valid corner cells to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QVariant WatchTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell's text, which helps where a narrow column cuts it.
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::BackgroundRole:
        return rowColour(index.row());
    case Qt::TextAlignmentRole:
        // Relies on the enum order: the columns from Frames on are right-aligned as numbers and
        // times, except LastData and State, which read as text.
        return index.column() >= Frames && index.column() != LastData && index.column() != State
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case LineRole:
        // The row number serves as the line index only because the configured lines come first.
        return index.row() < m_report.lines.size() ? index.row() : -1;
    default:
        return {};
    }
}

QVariant WatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The column titles must stand one after another in the language table, in the order of the
    // Column enum.
    return m_language.text(WatchTexts::ColumnTable + section);
}

QString WatchTableModel::text(int row, int column) const
{
    if (row < m_report.lines.size())
        return lineText(m_report.lines.at(row), column);
    // Subtracting the number of lines gives the place among the unknown: with 16 lines, row 18 is
    // unknown number 2.
    return unknownText(m_report.unknown.at(row - m_report.lines.size()), column);
}

QString WatchTableModel::lineText(const WatchReport::Line &line, int column) const
{
    switch (column) {
    case Table:
        switch (line.plan.source) {
        case PlannedFrame::Source::Request:
            return m_language.text(CheckTexts::CobRequest);
        case PlannedFrame::Source::Setting:
            return m_language.text(CheckTexts::CobSetting);
        case PlannedFrame::Source::Heartbeat:
            return m_language.text(WatchTexts::Heartbeat);
        }
        return {};
    case Row:
        return line.plan.row > 0 ? QString::number(line.plan.row) : QString();
    case Mnemonic:
        return CandumpLine::escaped(QStringView(line.plan.mnemonic));
    case Cob:
        return line.plan.cobText();
    case PlannedMs:
        // Only a cyclic frame has a planned period to show.
        return line.plan.isCyclic() ? QString::number(line.plan.periodMs) : QString();
    case State: {
        QString state = WatchReport::stateText(line.state, m_language);
        const QString notes = WatchReport::lineNotes(line, m_language);
        if (!notes.isEmpty())
            state += QStringLiteral("; ") + notes;
        return state;
    }
    default:
        return seenText(line.seen, column);
    }
}

QString WatchTableModel::unknownText(const WatchReport::Unknown &unknown, int column) const
{
    switch (column) {
    case Table:
        return m_language.text(WatchTexts::NotConfigured);
    case Cob:
        return PlannedFrame::cobText(unknown.id, unknown.extended);
    case State: {
        QStringList notes;
        // configuredLine is an index into the lines of the same report, so it must be looked up in
        // the report that this entry came from.
        if (unknown.configuredLine >= 0)
            notes.append(m_language.text(WatchTexts::OtherFormat) + QStringLiteral(" (") +
                         WatchJson::placeText(m_report.lines.at(unknown.configuredLine).plan) + u')');
        if (unknown.remoteCount > 0)
            notes.append(m_language.text(WatchTexts::RemoteNote).arg(unknown.remoteCount));
        if (unknown.fdCount > 0)
            notes.append(m_language.text(WatchTexts::FdNote).arg(unknown.fdCount));
        return notes.join(QStringLiteral("; "));
    }
    default:
        return seenText(unknown.seen, column);
    }
}

QColor WatchTableModel::stateColour(WatchReport::State state)
{
    // Each state is listed and there is no default, so a compiler that checks enum switches can
    // point out a state added later. NotCyclic leaves the switch and gets white.
    switch (state) {
    case WatchReport::State::AsPlanned:
        return QColor(0xC8, 0xF0, 0xC8);
    case WatchReport::State::Late:
        return QColor(0xFF, 0xE0, 0x90);
    case WatchReport::State::Missing:
        return QColor(0xFF, 0xB8, 0xB8);
    case WatchReport::State::Waiting:
        return QColor(0xE0, 0xE8, 0xF8);
    case WatchReport::State::TooOften:
        return QColor(0xFF, 0xC8, 0x80);
    case WatchReport::State::NotStarted:
        return QColor(0xF0, 0xF0, 0xF0);
    case WatchReport::State::NotCyclic:
        break;
    }
    return QColor(Qt::white);
}

QColor WatchTableModel::rowColour(int row) const
{
    if (row < m_report.lines.size()) {
        const WatchReport::Line &line = m_report.lines.at(row);
        // Frames in the other format turn a line that is otherwise as planned to the colour of
        // Late, so that it stands out; a line in any other state keeps its own colour.
        return line.otherFormatCount > 0 && line.state == WatchReport::State::AsPlanned
                   ? stateColour(WatchReport::State::Late)
                   : stateColour(line.state);
    }
    const WatchReport::Unknown &unknown = m_report.unknown.at(row - m_report.lines.size());
    // An unknown identifier is grey, unless a configured line has the same identifier in the other
    // format: that likely mix-up gets the colour of Late.
    return unknown.configuredLine >= 0 ? stateColour(WatchReport::State::Late) : QColor(0xE8, 0xE8, 0xE8);
}
