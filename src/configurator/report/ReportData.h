#pragma once

#include "CheckReport.h"
#include "ConfigurationData.h"

#include <QDateTime>
#include <QString>

class LanguageTable;

// Everything a configuration report shows, read from a configuration folder: the three files,
// the check's findings and bus estimates, and the image in the bin folder.
struct ReportData {
    QString name;   // the configuration's name (its folder's name)
    QString folder; // native separators
    QDateTime date; // when the report was made
    ConfigurationData configuration;
    CheckReport check;

    struct Image {
        bool composed = false; // both files exist and bank1 is readable
        QString error;         // why a present image could not be read
        quint32 checksum = 0;
        int records = 0;
        QDateTime composedAt;
        bool olderThanFiles = false; // a configuration file was changed after the image was made
    } image;

    static ReportData collect(const QString &folder, const LanguageTable &language, const QDateTime &date);
};
