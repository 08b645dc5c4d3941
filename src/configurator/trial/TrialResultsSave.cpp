/*
 * Saves a trial's results and its traffic side by side under one name. The type of the chosen file
 * decides between the displayed table as CSV and the report's JSON, and both contents are complete
 * in memory before anything is written.
 */
#include "TrialResultsSave.h"

#include "AtomicFileSet.h"
#include "BusTrial.h"
#include "CsvText.h"
#include "FileDialog.h"
#include "LanguageTable.h"
#include "MessageBox.h"
#include "TableCsv.h"
#include "TrialReport.h"
#include "TrialTableModel.h"
#include "TrialTexts.h"

#include <QFileInfo>
#include <QLocale>

QString TrialResultsSave::trafficPath(const QString &resultsPath)
{
    const QFileInfo info(resultsPath);
    // Only the last suffix is dropped: "line.2.csv" gives "line.2.traffic.log" in the same folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".traffic.log"));
}

QByteArray TrialResultsSave::csv(const TrialTableModel &model)
{
    QList<QStringList> records;
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column)
        header.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    records.append(header);
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        // Cells are read through the display role, so the file holds the same texts, language and
        // number format as the window.
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data(Qt::DisplayRole).toString());
        records.append(cells);
    }
    // The separator follows the user's locale, as the decimals in the cells do.
    return CsvText::compose(records, TableCsv::separatorFor(QLocale()));
}

QString TrialResultsSave::ask(QWidget *parent, BusTrial &trial, const TrialTableModel &model,
                              const LanguageTable &language, const QString &folder)
{
    const QString csvFilter = language.text(TrialTexts::CsvFilter);
    const QString jsonFilter = language.text(TrialTexts::JsonFilter);
    const QString path = FileDialog::saveFileName(parent, folder, QStringLiteral("csv"),
                                                  language.text(TrialTexts::SaveResults),
                                                  csvFilter + QStringLiteral(";;") + jsonFilter);
    if (path.isEmpty())
        return {};
    // Case does not matter, so "A.JSON" is JSON too. Any other suffix, or none, gives CSV.
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const bool cyclic = trial.mode() == BusTrial::Mode::Cyclic;
    const QByteArray table = json ? TrialReport(trial, language, cyclic).json() : csv(model);
    const QString traffic = trafficPath(path);
    // An empty text means both files were written. Otherwise the user sees the reason and the
    // caller gets an empty path, just as after a cancel.
    const QString problem = AtomicFileSet::write({{path, table}, {traffic, trial.traffic().text()}});
    if (!problem.isEmpty()) {
        MessageBox::error(parent, problem);
        return {};
    }
    MessageBox::information(parent, language.text(TrialTexts::Saved).arg(path, traffic));
    return path;
}
