#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

// Reads a list file (COB_Request.xml, COB_Setting.xml): every child node of the root element is
// one row, whatever its name. The file is streamed, not built into a document: only the first
// rows the caller can use are kept, the others are counted. A document tree of a list file near
// the size bound, with a hundred thousand rows, took hundreds of megabytes; the stream takes
// little more than the file. The whole file is still checked, so a syntax error anywhere, or
// elements nested deeper than XmlFile::MaxDepth, refuse the file as the document parser did.
class XmlRowList {
public:
    struct Row {
        bool element = false; // false for text, a comment or a processing instruction
        QXmlStreamAttributes attributes;
    };

    QList<Row> rows; // the first rows, at most as many as asked for
    int total = 0;   // every child node of the root

    // Reads the file through the bounded reader, keeping at most keep rows. On failure returns
    // false with error naming the file (and, for a syntax error, the line and column).
    static bool load(const QString &path, int keep, XmlRowList &list, QString &error);
};
