/*
 * Checks the rows of a table editor together with the rest of the configuration and hands the
 * findings about this table to the model as cell marks. A change of cell data starts a single-shot
 * timer whose end runs refresh(), while reload() first fills `others` from the files and then
 * refreshes at once. Later refreshes reuse `others`, so changes made to those files show only
 * after the next reload().
 */
#include "TableMarks.h"

#include "CobListFile.h"
#include "ConfigurationCheck.h"
#include "ConfiguratorState.h"
#include "GridTableModel.h"

#include <QTimer>
#include <algorithm>

namespace {

constexpr int typingPauseMs = 150;

} // namespace

TableMarks::TableMarks(ConfiguratorState &state, Finding::File table, GridTableModel &model, QObject *parent)
    : QObject(parent), state(state), table(table), model(model)
{
    delay = new QTimer(this);
    delay->setSingleShot(true);
    delay->setInterval(typingPauseMs);
    connect(delay, &QTimer::timeout, this, &TableMarks::refresh);
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // Changes of the marks themselves are let pass, otherwise setting marks could
                // schedule the next check without end. An empty role list, Qt's sign for
                // "everything changed", does start the timer, and each further change restarts the
                // pause.
                if (!roles.contains(GridTableModel::MarkRole))
                    delay->start();
            });
}

void TableMarks::reload()
{
    others = ConfigurationData::readFiles(state.File_ParGen, state.File_COB_Request, state.File_COB_Setting);
    refresh();
}

void TableMarks::refresh()
{
    delay->stop();
    ConfigurationData data = others;
    data.readFindings.clear();
    TableRows rows = model.rows();
    // Rows from the first blank COB-ID on are cut before the check, so they get no marks.
    rows = rows.mid(0, CobListFile::savedRowCount(rows));
    (table == Finding::File::CobRequest ? data.requests : data.settings) = rows;

    QList<GridTableModel::CellMark> marks;
    const CheckReport report = ConfigurationCheck::check(data, state.Lang_Table);
    for (const Finding &finding : report.findingsIn(table)) {
        if (finding.row <= 0 || finding.column <= 0)
            continue;
        const auto same = std::find_if(marks.begin(), marks.end(), [&](const GridTableModel::CellMark &mark) {
            return mark.row == finding.row && mark.column == finding.column;
        });
        if (same == marks.end()) {
            marks.append({finding.row, finding.column, int(finding.severity), finding.text});
        } else {
            // Findings on one cell share one mark: the lowest severity number wins (2 and 1 give
            // 1) and the texts are stacked one per line.
            same->level = qMin(same->level, int(finding.severity));
            same->text += QLatin1Char('\n') + finding.text;
        }
    }
    model.setMarks(marks);
}
