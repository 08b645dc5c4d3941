#pragma once

#include <QDomDocument>
#include <QString>

// Loads the configuration's XML files, for the editors and the image composer alike.
class XmlFile {
public:
    // Parses the file into document. On failure returns false and sets error to a message that
    // names the file and, for a syntax error, the line and column.
    static bool load(const QString &path, QDomDocument &document, QString &error);
    // The root element. Files written by the configurator start with it; a declaration or a
    // comment before it is skipped rather than taken for the root.
    static QDomElement root(const QDomDocument &document);
};
