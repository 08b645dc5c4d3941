/*
 * Writes a recovered configuration into its folder and tells which files belong to one. Lookups go
 * through CaseInsensitiveFile, so a file under another spelling is found and reused. Writing
 * composes the three XML texts in memory before touching the disk, then hands them over as one
 * set, by different routes for a new and an existing folder.
 */
#include "ConfigurationFiles.h"

#include "AtomicFileSet.h"
#include "CaseInsensitiveFile.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "ParGenFile.h"
#include "PlatformFiles.h"

#include <QDir>
#include <QFileInfo>

QStringList ConfigurationFiles::fileNames()
{
    // The order matters: write pairs these names by index with the texts it composes.
    return {QStringLiteral("ParGen.xml"), QStringLiteral("COB_Request.xml"),
            QStringLiteral("COB_Setting.xml")};
}

QStringList ConfigurationFiles::existing(const QString &folder)
{
    QStringList paths;
    for (const QString &name : fileNames()) {
        const QString path = CaseInsensitiveFile::find(folder, name);
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    return paths;
}

QString ConfigurationFiles::ownFile(const QString &folder, const QString &path)
{
    const QString bin = CaseInsensitiveFile::find(folder, QStringLiteral("bin"));
    QStringList own;
    for (const QString &name : fileNames())
        own.append(CaseInsensitiveFile::find(folder, name));
    for (const QString &name : {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")})
        own.append(CaseInsensitiveFile::find(bin, name));
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &file : own) {
        const QString candidate = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        // Comparing paths also catches a file that does not exist yet. The other tests need both
        // files to exist, because canonicalFilePath is empty for a missing file and two missing
        // files would compare equal.
        if (candidate.compare(target, Qt::CaseInsensitive) == 0 ||
            (QFileInfo::exists(file) && QFileInfo::exists(path) &&
             (PlatformFiles::sameFile(file, path) ||
              QFileInfo(file).canonicalFilePath() == QFileInfo(path).canonicalFilePath())))
            return file;
    }
    return {};
}

QString ConfigurationFiles::write(const QString &folder, const DecomposedConfiguration &configuration,
                                  bool replace)
{
    const QStringList present = existing(folder);
    if (!replace && !present.isEmpty()) {
        return QStringLiteral("%1 already exists; nothing was written (replace the files with --force).")
            .arg(QDir::toNativeSeparators(present.first()));
    }
    // Same order as fileNames, as both loops below match name and text by index.
    const QList<QByteArray> contents = {
        ParGenFile::compose(configuration.parGen),
        CobListFile::compose(CobRequestTable::format(), configuration.requests),
        CobListFile::compose(CobSettingTable::format(), configuration.settings)};
    QList<AtomicFileSet::File> files;
    // A new folder appears only with all three files; in an existing one the three replace the
    // old ones as one, so a failure leaves the old configuration, never a mix.
    if (!QFileInfo::exists(folder)) {
        // Bare names here, since createFolder gets the folder separately; the existing folder
        // below needs full paths.
        for (int i = 0; i < contents.size(); ++i)
            files.append({fileNames().at(i), contents.at(i)});
        return AtomicFileSet::createFolder(folder, files, {QStringLiteral("bin")});
    }
    // mkpath also succeeds when bin is already there.
    if (!QDir(folder).mkpath(QStringLiteral("bin")))
        return QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder));
    // An existing file keeps its name, whatever its case, so no second file appears beside it.
    for (int i = 0; i < contents.size(); ++i)
        files.append({CaseInsensitiveFile::find(folder, fileNames().at(i)), contents.at(i)});
    return AtomicFileSet::write(files);
}
