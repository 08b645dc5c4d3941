#pragma once

#include "TableCsv.h"

#include <QString>
#include <QStringList>

class QTextStream;

// What gatewright-image export and import share: the arguments DIR --request|--setting FILE.csv
// and the list file of the chosen table in the configuration folder.
struct TableFileArguments {
    QString folder;
    TableCsv::Table table = TableCsv::Table::Request;
    QString csvPath;
    bool help = false;
    bool semicolon = false;
    bool allowEmpty = false; // import: a file without data rows may empty the table
    QString error;           // a usage error

    static TableFileArguments parse(const QString &command, const QStringList &arguments,
                                    bool takesSemicolon);
    // The table's list file in the folder (its name compared without regard to case).
    QString listPath() const;
};
