#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A report as a sequence of blocks for ReportLayout to put on pages: titles, headings,
// paragraphs and tables. A table's name is its heading; on each page it continues on, the
// heading comes again with the continued mark and the column titles.
struct ReportBlock {
    enum class Kind {
        Title,   // the report's title, large
        Heading, // a section's heading, kept with what follows it
        Text,    // a paragraph
        Strong,  // a paragraph in bold (a warning a reader must not miss)
        Table,
    };
    Kind kind = Kind::Text;
    QString text; // the text, or the name of a table (may be empty)
    QStringList titles;
    QList<QStringList> rows;
    int emptyRowLines = 0; // for a table of empty rows to fill in by hand: their height in lines

    static ReportBlock title(const QString &text) { return {Kind::Title, text, {}, {}, 0}; }
    static ReportBlock heading(const QString &text) { return {Kind::Heading, text, {}, {}, 0}; }
    static ReportBlock paragraph(const QString &text) { return {Kind::Text, text, {}, {}, 0}; }
    static ReportBlock strong(const QString &text) { return {Kind::Strong, text, {}, {}, 0}; }
    static ReportBlock table(const QString &name, const QStringList &titles, const QList<QStringList> &rows)
    {
        return {Kind::Table, name, titles, rows, 0};
    }
};

struct ReportContent {
    QList<ReportBlock> blocks;
    // The running head of every page: the configuration's name, the report's date and the image
    // checksum, in the language's words.
    QString headLeft;
    QString headCentre;
    QString headRight;
    QString pageOf;    // "Page %1 of %2"
    QString continued; // "%1 (continued)"
};
