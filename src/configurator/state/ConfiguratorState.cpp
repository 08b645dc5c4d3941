#include "ConfiguratorState.h"

#include <QDir>

void ConfiguratorState::setExeFolder(const QString &folder)
{
    Path_Exe = QDir(folder).absolutePath();
    setDataFolder(Path_Exe);
}

void ConfiguratorState::setDataFolder(const QString &folder)
{
    const QDir data(folder);
    Path_Data = data.absolutePath();
    Path_Master = data.filePath(QStringLiteral("MASTER"));
    Path_Projects = data.filePath(QStringLiteral("PROJECTS"));
    Path_Language = data.filePath(QStringLiteral("LANGUAGE"));
}

void ConfiguratorState::Set_Files()
{
    const QDir configuration(Path_Configuration);
    const auto file = [&](const char *name) {
        return Path_Configuration.isEmpty() ? QString() : configuration.filePath(QString::fromLatin1(name));
    };
    File_ParGen = file("ParGen.xml");
    File_COB_Request = file("COB_Request.xml");
    File_COB_Setting = file("COB_Setting.xml");
}

QString ConfiguratorState::projectFolder(const QString &name) const
{
    return QDir(Path_Projects).filePath(name);
}
