#include "ConfigurationFiles.h"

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
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("bin")))
        return QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder));
    // An existing file keeps its name, whatever its case, so no second file appears beside it.
    const auto target = [&folder](const QString &name) { return CaseInsensitiveFile::find(folder, name); };
    QString error = ParGenFile::write(target(fileNames().at(0)), configuration.parGen);
    if (!error.isEmpty())
        return error;
    if (const auto cellError =
            CobListFile::write(target(fileNames().at(1)), CobRequestTable::format(), configuration.requests))
        return cellError->message;
    if (const auto cellError =
            CobListFile::write(target(fileNames().at(2)), CobSettingTable::format(), configuration.settings))
        return cellError->message;
    return {};
}
