#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheets write and read it: fields separated by a comma or a
// semicolon, a field quoted when it holds the separator, a quote or a line break (a quote inside
// doubled), records ended by CRLF or LF.
class CsvText {
public:
    struct Record {
        int line = 0; // the text line the record starts on, 1 …
        QStringList fields;
    };

    struct Parsed {
        QList<Record> records; // records with only empty fields are left out
        QChar separator;
        bool declaredSeparator = false; // the text began with a "sep=" line
        QString error;                  // empty when the whole text was read
        int errorLine = 0;              // the line the error is about
        enum class Fault { None, NotText, UnclosedQuote } fault = Fault::None;
    };

    // Reads a text decoded from a file (a byte order mark already removed). The separator is the
    // one a first line "sep=X" declares (that line is no record), else the one of ',', ';' and tab
    // that one of the first lines holds most often outside quotes; a comma when none.
    // A control character other than tab and line ends makes the text "not text"; a quote never
    // closed is reported on the line it opens.
    static Parsed parse(const QString &text);

    // UTF-8 with a byte order mark (so spreadsheets do not guess another code page), CRLF after
    // every record.
    static QByteArray compose(const QList<QStringList> &records, QChar separator);
    static QString quoted(const QString &field, QChar separator);
};
