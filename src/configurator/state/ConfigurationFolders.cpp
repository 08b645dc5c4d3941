#include "ConfigurationFolders.h"

#include "ConfiguratorState.h"
#include "ProjectName.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

ConfigurationFolders::Creation ConfigurationFolders::create(const QString &pathProjects, const QString &name)
{
    if (name.isEmpty())
        return Creation::EmptyName;
    // An existing configuration is named as such before the name rules are applied.
    const QFileInfo existing = entryIgnoringCase(pathProjects, name);
    if (existing.exists())
        return existing.isDir() ? Creation::AlreadyExists : Creation::InvalidName;
    if (!ProjectName::isUsable(name))
        return Creation::InvalidName;
    QDir projects(pathProjects);
    if (!projects.exists() || !projects.mkdir(name))
        return Creation::InvalidName;
    // Without "bin" the image cannot be written later; that step reports the problem then.
    projects.mkpath(name + QStringLiteral("/bin"));
    return Creation::Created;
}

QFileInfo ConfigurationFolders::entryIgnoringCase(const QString &pathProjects, const QString &name)
{
    const QFileInfoList entries =
        QDir(pathProjects)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The entry of exactly that name first: Linux may hold both "Demo" and "demo".
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == name)
            return entry;
    }
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QStringList ConfigurationFolders::Load_Existing_Configuration(const QString &pathProjects)
{
    // Without QDir::Hidden the list leaves out folders starting with a dot and folders carrying
    // the hidden attribute.
    QStringList names = QDir(pathProjects).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&pathProjects](const QString &name) {
                                   // A name the system's encoding cannot carry back (bytes that are
                                   // not valid text) reads as a folder that does not exist.
                                   return !ProjectName::isUsable(name) ||
                                          !QFileInfo(QDir(pathProjects).filePath(name)).isDir();
                               }),
                names.end());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

int ConfigurationFolders::Search_Open_Conf(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ConfigurationFolders::preselection(const QStringList &names, const QString &openName)
{
    const int found = Search_Open_Conf(names, openName);
    if (found >= 0)
        return found;
    return names.isEmpty() ? -1 : 0;
}

QString ConfigurationFolders::openName(const ConfiguratorState &state)
{
    if (state.Path_Configuration.isEmpty())
        return {};
    const QString prefix = state.Path_Projects + QLatin1Char('/');
    if (!state.Path_Configuration.startsWith(prefix))
        return {};
    return state.Path_Configuration.mid(prefix.size());
}

QString ConfigurationFolders::restoredFolder(const ConfiguratorState &state)
{
    if (!ProjectName::isUsable(state.Project_Name))
        return {};
    // Found without regard to case, as every other lookup of a configuration name.
    const QFileInfo folder = entryIgnoringCase(state.Path_Projects, state.Project_Name);
    return folder.isDir() ? state.projectFolder(folder.fileName()) : QString();
}

void ConfigurationFolders::open(ConfiguratorState &state, const QString &name)
{
    state.Project_Name = name;
    state.Path_Configuration = name.isEmpty() ? QString() : state.projectFolder(name);
    state.Set_Files();
}
