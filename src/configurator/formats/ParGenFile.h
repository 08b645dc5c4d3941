#pragma once

#include "ParGenData.h"

#include <QByteArray>
#include <QDomElement>
#include <QString>

// ParGen.xml: the root element General_Parameter holding twelve elements with the values as
// element text, followed at document level by the comment "SW_VERSION = 1.105". No declaration,
// no indentation.
class ParGenFile {
public:
    struct ReadResult {
        ParGenData data;
        QString error; // empty when the file was read or does not exist
    };

    // Reads the file. A missing file gives the defaults without an error; a file that cannot be
    // opened or parsed, or that holds none of the parameters (foreignContent), gives the
    // defaults and an error naming the file (and line and column).
    // Each missing, empty or unusable element gives that field's default; a list index outside
    // its list gives that list's default.
    static ReadResult read(const QString &path);

    // Empty when root may be the general parameters; otherwise why it is not, naming path: its
    // children are elements, and none is one of the twelve parameters (a COB list saved under
    // the name ParGen.xml, say). A root without children is the defaults, as shipped.
    static QString foreignContent(const QDomElement &root, const QString &path);

    static QByteArray compose(const ParGenData &data);

    // Replaces the file atomically. Returns an empty text on success, otherwise the reason; a
    // failed save leaves the previous file untouched.
    static QString write(const QString &path, const ParGenData &data);
};
