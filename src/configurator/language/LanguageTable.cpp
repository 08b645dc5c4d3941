#include "LanguageTable.h"

#include "BuiltinTexts.h"
#include "CaseInsensitiveFile.h"
#include "LanguageFileReader.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kExtension = QStringLiteral(".lng");

// A language name is a plain file name: it may not name a folder or another drive.
bool isPlainName(const QString &name)
{
    // An empty name would otherwise search for a file called just ".lng".
    if (name.isEmpty())
        return false;
    for (const QChar character : name) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\') ||
            character == QLatin1Char(':') || character.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

QString LanguageTable::text(int index) const
{
    return index >= 0 && index < entries.size() ? entries.at(index) : QString();
}

void LanguageTable::Load_Language(const QString &pathLanguage, QString &languageName)
{
    // Starting afresh keeps texts of the language loaded before from showing through gaps in the
    // new file.
    Fill_Default_Language();
    const QString chosen = languageFilePath(pathLanguage, languageName);
    if (!chosen.isEmpty()) {
        Read_Language_File(chosen);
        return;
    }
    // The caller's variable changes even when no English.lng exists, because the built-in texts
    // are then in force.
    languageName = kEnglish;
    const QString english = languageFilePath(pathLanguage, kEnglish);
    if (!english.isEmpty())
        Read_Language_File(english);
}

void LanguageTable::Fill_Default_Language()
{
    entries = BuiltinTexts::all();
}

bool LanguageTable::Read_Language_File(const QString &filePath)
{
    if (entries.size() != Lang_Size)
        Fill_Default_Language();
    QString errorText;
    const QList<LanguageFileReader::Entry> defined = LanguageFileReader::readFile(filePath, &errorText);
    for (const LanguageFileReader::Entry &entry : defined)
        entries[entry.index] = entry.text;
    return errorText.isEmpty();
}

QString LanguageTable::languageFilePath(const QString &pathLanguage, const QString &languageName)
{
    if (!isPlainName(languageName))
        return {};
    const QString found = CaseInsensitiveFile::find(pathLanguage, languageName + kExtension);
    return QFileInfo(found).isFile() ? found : QString();
}
