#include "LanguageTable.h"

#include "BuiltinTexts.h"
#include "CaseInsensitiveFile.h"
#include "LanguageFileReader.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kLanguageFileExtension = QStringLiteral(".lng");

// A language name is a plain file name: it may not name a folder or another drive.
bool isPlainName(const QString &name)
{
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
    Fill_Default_Language();
    const QString chosen = languageFilePath(pathLanguage, languageName);
    if (!chosen.isEmpty()) {
        Read_Language_File(chosen);
        return;
    }
    languageName = kEnglish;
    const QString english = languageFilePath(pathLanguage, kEnglish);
    if (!english.isEmpty())
        Read_Language_File(english);
}

void LanguageTable::Fill_Default_Language()
{
    entries = BuiltinTexts::all();
    locale = QStringLiteral("en");
}

bool LanguageTable::Read_Language_File(const QString &filePath, QString *error)
{
    if (entries.size() != Lang_Size)
        Fill_Default_Language();
    QString errorText;
    QString fileLocale;
    const QList<LanguageFileReader::Entry> defined =
        LanguageFileReader::readFile(filePath, &errorText, &fileLocale);
    for (const LanguageFileReader::Entry &entry : defined)
        entries[entry.index] = entry.text;
    if (fileLocale.isEmpty())
        fileLocale = shippedLocale(QFileInfo(filePath).completeBaseName());
    if (!fileLocale.isEmpty())
        locale = fileLocale;
    if (error)
        *error = errorText;
    return errorText.isEmpty();
}

QString LanguageTable::shippedLocale(const QString &languageName)
{
    static const QList<std::pair<QString, QString>> shipped = {
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Italiano"), QStringLiteral("it")},
    };
    for (const auto &[name, code] : shipped) {
        if (name.compare(languageName, Qt::CaseInsensitive) == 0)
            return code;
    }
    return {};
}

QString LanguageTable::languageFilePath(const QString &pathLanguage, const QString &languageName)
{
    if (!isPlainName(languageName))
        return {};
    const QString found = CaseInsensitiveFile::find(pathLanguage, languageName + kLanguageFileExtension);
    return QFileInfo(found).isFile() ? found : QString();
}
