#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Loads the configuration's XML files, for the editors and the image composer alike, and the
// program's settings file. A file is taken only when it is a regular file of at most
// BoundedFile::TextLimit bytes whose elements nest no deeper than MaxDepth; real files nest three
// levels, and a hostile one nested thousands deep would take the document parser minutes or
// crash it.
class XmlFile {
public:
    static constexpr int MaxDepth = 64;

    // Parses the file into document. On failure returns false and sets error to a message that
    // names the file and, for a syntax error, the line and column.
    static bool load(const QString &path, QDomDocument &document, QString &error);
    // The same for bytes already read; shownPath names them in the error.
    static bool parse(const QByteArray &content, const QString &shownPath, QDomDocument &document,
                      QString &error);
    // Index of the first character that XML 1.0 cannot hold (a control character other than tab,
    // line feed and carriage return, U+FFFE, U+FFFF, a surrogate without its partner), or -1.
    // A file that held one would be rejected whole by every reader.
    static int firstUnstorable(const QString &text);
    // The root element. Files written by the configurator start with it; a declaration or a
    // comment before it is skipped rather than taken for the root.
    static QDomElement root(const QDomDocument &document);
};
