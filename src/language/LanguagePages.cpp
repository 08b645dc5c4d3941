#include "LanguagePages.h"

#include "CaseInsensitiveFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kExtension = QStringLiteral(".lng");
const QString kDefaultFlag = QStringLiteral("DefaultFlag.bmp");

bool isLanguageFile(const QFileInfo &file)
{
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isFile() && !file.isSymLink() && (file.permissions() & anyWrite) &&
           file.fileName().endsWith(kExtension, Qt::CaseInsensitive);
}

bool lessIgnoringCase(const QString &left, const QString &right)
{
    const int order = left.compare(right, Qt::CaseInsensitive);
    // Names that differ only in case keep one fixed order.
    return order != 0 ? order < 0 : left < right;
}

// The path of a file in the folder whose name matches without regard to case, or an empty text.
QString findFile(const QDir &folder, const QString &name)
{
    const QString found = CaseInsensitiveFile::find(folder.path(), name);
    return QFileInfo(found).isFile() ? found : QString();
}

} // namespace

void LanguagePages::Create_Lang_List(const QString &pathLanguage)
{
    files.clear();
    const QDir folder(pathLanguage);
    if (!pathLanguage.isEmpty()) {
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (isLanguageFile(entry))
                files.append(entry.fileName());
        }
    }
    std::sort(files.begin(), files.end(), lessIgnoringCase);
    page = 1;
}

bool LanguagePages::next()
{
    if (pages() < page + 1)
        return false;
    ++page;
    return true;
}

bool LanguagePages::previous()
{
    if (page - 1 <= 0)
        return false;
    --page;
    return true;
}

int LanguagePages::shownSlots() const
{
    return std::clamp(count() - (page - 1) * slotsPerPage, 0, slotsPerPage);
}

QString LanguagePages::fileOfSlot(int slot) const
{
    if (slot < 1 || slot > shownSlots())
        return {};
    return files.at((page - 1) * slotsPerPage + slot - 1);
}

QString LanguagePages::languageOfSlot(int slot) const
{
    const QString file = fileOfSlot(slot);
    return file.isEmpty() ? QString() : languageName(file);
}

QString LanguagePages::languageName(const QString &fileName)
{
    return fileName.left(fileName.size() - kExtension.size());
}

QString LanguagePages::flagFile(const QString &pathLanguage, const QString &language)
{
    const QDir folder(pathLanguage);
    if (pathLanguage.isEmpty())
        return {};
    if (!language.isEmpty() && !language.contains(QLatin1Char('/'))) {
        const QString own = findFile(folder, language + QStringLiteral(".bmp"));
        if (!own.isEmpty())
            return own;
    }
    return findFile(folder, kDefaultFlag);
}
