#pragma once

#include <QString>

class BusTrial;
class LanguageTable;
class QWidget;
class TrialTableModel;

// Save Results… of the trial window: the table as CSV in the user's language (as the table
// editors export it) or as the command line's JSON, chosen by the file's type, and beside it the
// traffic kept (NAME.traffic.log, in the traffic log's format); both files replaced as one.
class TrialResultsSave {
public:
    // Asks for the file in folder; returns the file saved, empty when cancelled or failed (the
    // user has been told why).
    static QString ask(QWidget *parent, BusTrial &trial, const TrialTableModel &model,
                       const LanguageTable &language, const QString &folder);
    // The traffic file that goes with a results file.
    static QString trafficPath(const QString &resultsPath);
    // The table as the window shows it: a header line of the column titles, then one line per row.
    static QByteArray csv(const TrialTableModel &model);
};
