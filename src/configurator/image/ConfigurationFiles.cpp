#include "ConfigurationFiles.h"

#include "AtomicFileSet.h"
#include "CaseInsensitiveFile.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "ParGenFile.h"

#include <QDir>
#include <QFileInfo>

QStringList ConfigurationFiles::fileNames()
{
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

QString ConfigurationFiles::write(const QString &folder, const DecomposedConfiguration &configuration,
                                  bool replace)
{
    const QStringList present = existing(folder);
    if (!replace && !present.isEmpty()) {
        return QStringLiteral("%1 already exists; nothing was written (replace the files with --force).")
            .arg(QDir::toNativeSeparators(present.first()));
    }
    const QList<QByteArray> contents = {
        ParGenFile::compose(configuration.parGen),
        CobListFile::compose(CobRequestTable::format(), configuration.requests),
        CobListFile::compose(CobSettingTable::format(), configuration.settings)};
    QList<AtomicFileSet::File> files;
    // A new folder appears only with all three files; in an existing one the three replace the
    // old ones as one, so a failure leaves the old configuration, never a mix.
    if (!QFileInfo::exists(folder)) {
        for (int i = 0; i < contents.size(); ++i)
            files.append({fileNames().at(i), contents.at(i)});
        return AtomicFileSet::createFolder(folder, files, {QStringLiteral("bin")});
    }
    if (!QDir(folder).mkpath(QStringLiteral("bin")))
        return QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder));
    // An existing file keeps its name, whatever its case, so no second file appears beside it.
    for (int i = 0; i < contents.size(); ++i)
        files.append({CaseInsensitiveFile::find(folder, fileNames().at(i)), contents.at(i)});
    return AtomicFileSet::write(files);
}
