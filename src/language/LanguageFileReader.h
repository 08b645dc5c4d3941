#pragma once

#include "BuiltinTexts.h"

#include <QList>
#include <QString>

#include <optional>

// Reads the entries that a language file defines. A defining line looks like
//     STR17 = New Configuration /#/ note for translators
// The character just before "=" never belongs to the index, "/#/" starts a note, and a text
// that begins with "¶" keeps everything up to the next "¶", blanks included. Every other line
// is ignored.
class LanguageFileReader {
public:
    struct Entry {
        int index = 0;
        QString text;
    };

    static constexpr int kTableSize = BuiltinTexts::kSize;
    // The longest text an entry may have, far above any real text of a window or a message; a
    // longer one is ignored (its entry keeps its text), so a damaged or hostile file cannot make
    // every window that shows it take hundreds of megabytes.
    static constexpr int kMaxTextLength = 4096;
    // Lines longer than this (an entry's text, its index and a note) are not even looked at.
    static constexpr int kMaxLineLength = 4 * kMaxTextLength;

    // The entry a line defines, or nothing when the line defines none.
    static std::optional<Entry> parseLine(const QString &line);
    // The entries of a whole text in line order; later lines for the same index come later.
    static QList<Entry> parseText(const QString &text);
    // The entries of a file, decoded by its byte-order mark or its bytes. An unreadable file
    // defines nothing; errorText then says why. locale, when given, receives the file's locale.
    static QList<Entry> readFile(const QString &filePath, QString *errorText = nullptr,
                                 QString *locale = nullptr);
    // The locale a text names in a line such as "LOCALE = it" (language code, optionally with a
    // country: "pt_BR"); the first such line counts. Empty when there is none.
    static QString parseLocale(const QString &text);

private:
    static QString trimmedOfControls(const QString &text);
    static std::optional<int> parseIndex(const QString &text);
    static QString cutNote(const QString &text);
    static QString unprotectBlanks(const QString &text);
};
