#pragma once

#include <QString>

// One problem of a configuration: how grave it is, where it is (a file and a table cell, or a
// general parameter, or the file as a whole) and what it is (a stable rule code and a text for
// the user).
struct Finding {
    enum class Severity { Error, Warning, Note };
    enum class File { Configuration, ParGen, CobRequest, CobSetting };

    Severity severity = Severity::Error;
    File file = File::Configuration;
    int row = 0;       // table row 1 …, 0 when the finding is not about one row
    int column = 0;    // table data column 1 …, 0 when not about one cell
    QString parameter; // the ParGen.xml element, for a general parameter
    QString rule;      // stable code, for scripts: "cell-check", "duplicate-cob", …
    QString text;

    // The file's name in a configuration folder; empty for the configuration as a whole.
    static QString fileName(File file);
    // "error", "warning", "note": fixed words for the command line and its JSON.
    static QString severityWord(Severity severity);
};
