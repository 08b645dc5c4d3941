#pragma once

#include "DecomposedConfiguration.h"

#include <QString>
#include <QStringList>

// Writes a recovered configuration into a configuration folder: ParGen.xml, COB_Request.xml and
// COB_Setting.xml in the editors' formats, and the empty bin folder every configuration has.
class ConfigurationFiles {
public:
    static QStringList fileNames();

    // The configuration files that already exist in the folder (names compared without regard to
    // case), as paths.
    static QStringList existing(const QString &folder);

    // When path names one of the configuration's own files (its three XML files or the bin/ pair,
    // by any spelling: another case, a symbolic or hard link), that file's path; else an empty
    // text. A command that reads the configuration must not write its output there.
    static QString ownFile(const QString &folder, const QString &path);

    // Creates the folder when missing and replaces each file whole. Unless 'replace' is set, an
    // existing file is refused and nothing is written. Returns an empty text or the reason.
    static QString write(const QString &folder, const DecomposedConfiguration &configuration, bool replace);
};
