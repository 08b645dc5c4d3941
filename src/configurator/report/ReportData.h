#pragma once

#include "CheckReport.h"
#include "ConfigurationData.h"
#include "ImageDifference.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class LanguageTable;

// Everything a configuration report shows, read from a configuration folder: the three files
// (with their times and checksums), the check's findings and bus estimates, the image in the bin
// folder compared with the image the files compose to, and optionally the differences from
// another configuration or image folder.
struct ReportData {
    QString name;   // the configuration's name (its folder's name)
    QString folder; // native separators
    QDateTime date; // when the report was made
    ConfigurationData configuration;
    CheckReport check;

    struct File {
        QString name;
        bool exists = false;
        QDateTime modified;
        QString sha256;    // hexadecimal, the whole digest
        QString readError; // why the file could not be read, empty when it was
    };
    QList<File> files; // ParGen.xml, COB_Request.xml, COB_Setting.xml

    struct Image {
        // None: bin/ holds no image. Matches or Differs: the image in bin/ compared byte for byte
        // with the image the files compose to. Unreadable: bin/ holds an image that cannot be
        // read. NotComposed: the files do not compose, so nothing could be compared.
        enum class State { None, Matches, Differs, Unreadable, NotComposed } state = State::None;
        bool composed = false; // both files exist and bank1 is readable
        QString error;         // why a present image could not be read
        quint32 checksum = 0;
        int records = 0;
        QDateTime composedAt;
        QString differingFile;    // for Differs: "bank2.bin"
        qint64 differingByte = 0; // for Differs: the first byte that differs, 1 …
        QString composeError;     // for NotComposed
    } image;

    struct Comparison {
        QString other; // the folder compared with, native separators
        QString error; // the other folder could not be read or composed
        QList<ImageDifference> differences;
    };
    std::optional<Comparison> comparison;

    static ReportData collect(const QString &folder, const LanguageTable &language, const QDateTime &date);
    // Adds the differences between this configuration's image and another folder's (a
    // configuration, or an image folder such as one read from the device).
    void compareWith(const QString &otherFolder);
};
