#include "LanguageTable.h"

#include "BuiltinTexts.h"

#include <QDir>
#include <QFileInfo>

QString LanguageTable::text(int index) const
{
    return index >= 0 && index < entries.size() ? entries.at(index) : QString();
}

void LanguageTable::Load_Language(const QString &pathLanguage, QString &languageName)
{
    Fill_Default_Language();
    const QDir folder(pathLanguage);
    const QString chosen = folder.filePath(languageName + QStringLiteral(".lng"));
    if (QFileInfo(chosen).isFile()) {
        Read_Language_File(chosen);
        return;
    }
    languageName = QStringLiteral("English");
    const QString english = folder.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        Read_Language_File(english);
}

void LanguageTable::Fill_Default_Language()
{
    entries = BuiltinTexts::all();
}

void LanguageTable::Read_Language_File(const QString &filePath)
{
    // Filled in by the language file reader.
    Q_UNUSED(filePath);
}
