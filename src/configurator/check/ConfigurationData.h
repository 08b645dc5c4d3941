#pragma once

#include "Finding.h"
#include "ParGenData.h"
#include "TableRows.h"

#include <QList>

// What the check looks at: the general parameters and the rows of both tables as cell texts (as
// the editors hold them), plus what went wrong while reading them from files.
struct ConfigurationData {
    ParGenData parGen;
    TableRows requests;
    TableRows settings;
    QList<Finding> readFindings;

    // Reads the three files of a configuration folder. Every row the list files hold is taken
    // (the image carries them all); a missing file counts as empty.
    static ConfigurationData readFolder(const QString &folder);
    // The same from the three files by their paths.
    static ConfigurationData readFiles(const QString &parGenPath, const QString &requestPath,
                                       const QString &settingPath);
};
