#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

class ConfiguratorState;

// The configuration folders under Path_Projects: creating one, listing them, and making one the
// open configuration. A configuration folder holds its three XML files and the folder "bin".
class ConfigurationFolders {
public:
    // The outcome of a creation; a failure carries the language entry of its message.
    enum class Creation { Created = 0, InvalidName = 105, AlreadyExists = 106, EmptyName = 107 };

    // Creates pathProjects/name and its empty "bin" folder. The name is taken as typed.
    static Creation create(const QString &pathProjects, const QString &name);

    // The configuration names: visible sub-folders with usable names, sorted without regard to
    // case. A missing or unreadable folder gives an empty list.
    static QStringList Load_Existing_Configuration(const QString &pathProjects);
    // The position of the first name equal to name without regard to case, or -1.
    static int Search_Open_Conf(const QStringList &names, const QString &name);
    // The line to select when the list is shown: the open configuration, else the first line,
    // else -1 for an empty list.
    static int preselection(const QStringList &names, const QString &openName);

    // The name of the open configuration as taken from Path_Configuration; empty when none is open.
    static QString openName(const ConfiguratorState &state);
    // The folder to reopen at start for Project_Name, found without regard to case, or an empty
    // text when the name is empty or unusable or its folder no longer exists.
    static QString restoredFolder(const ConfiguratorState &state);
    // Makes name the open configuration (an empty name closes it) and recomputes the file paths.
    static void open(ConfiguratorState &state, const QString &name);

private:
    // The entry of pathProjects named name, the exact name first, else one that differs only in
    // case; an empty QFileInfo when there is none.
    static QFileInfo entryIgnoringCase(const QString &pathProjects, const QString &name);
};
