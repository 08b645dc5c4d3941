#pragma once

#include <QString>
#include <QStringList>

// The table of user-interface texts: 900 entries, filled with the built-in English texts and
// overlaid with the entries of a language file.
class LanguageTable {
public:
    static constexpr int Lang_Size = 900;

    // The text of an entry; an index outside the table gives an empty text.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }
    int size() const { return int(entries.size()); }

    // Built-in texts, then the file of languageName from pathLanguage; when that file does not
    // exist, languageName becomes "English" and English.lng is read when present.
    void Load_Language(const QString &pathLanguage, QString &languageName);
    void Fill_Default_Language();
    // Overlays the table with the entries the file defines; false when the file cannot be read,
    // with the reason (naming the file) in error when given.
    bool Read_Language_File(const QString &filePath, QString *error = nullptr);

    // The locale of the language loaded last ("en", "it" …): the file's "LOCALE = it" line, else
    // the locale of a shipped language by its name, else "en".
    QString localeName() const { return locale; }
    // The locale of a shipped language by its name ("Italiano" gives "it"); empty when unknown.
    static QString shippedLocale(const QString &languageName);

    // The language file of a language in the folder, or an empty text when there is none. File
    // names match without regard to case; a name that would leave the folder has no file.
    static QString languageFilePath(const QString &pathLanguage, const QString &languageName);

private:
    QStringList entries;
    QString locale = QStringLiteral("en");
};
