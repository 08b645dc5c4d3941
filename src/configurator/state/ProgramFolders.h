#pragma once

#include <QString>
#include <QStringList>

class ConfiguratorState;

// The program's data folder and the folders in it: MASTER (firmware), PROJECTS (configurations),
// LANGUAGE (language files and flags) and the settings file.
//
// A portable copy keeps its data beside the executable. An installed copy cannot (the folder is
// not writable, or belongs to the system), so it keeps its data in the user's data folder and
// seeds LANGUAGE and MASTER there from the read-only copy installed in share/gatewright/.
class ProgramFolders {
public:
    // Creates each of the three folders that does not exist yet. A folder that cannot be created
    // is not reported here; the operations that need it fail later with their own message.
    // A PROJECTS folder created here (the data folder's first use) receives the sample
    // configurations; one the user emptied stays empty.
    static void create(const ConfiguratorState &state);
    // Copies each sample configuration of sampleRoot (a folder of configuration folders) that
    // pathProjects lacks, with its empty bin folder. Returns the names copied.
    static QStringList seedSamples(const QString &pathProjects, const QString &sampleRoot = shippedSamples());
    // The sample configurations shipped inside the program.
    static QString shippedSamples() { return QStringLiteral(":/samples/PROJECTS"); }

    // True when the executable's folder can hold the data: it is writable, it is not under a
    // system prefix (/usr, /opt, ...) and it is not the bin/ folder of an installed tree.
    static bool isPortable(const QString &exeFolder);
    // The read-only data installed with the program: share/gatewright/ beside the bin/ folder.
    static QString installedData(const QString &exeFolder);
    // Chooses the data folder for state.Path_Exe: the executable's folder when portable, else
    // userFolder, seeded from the installed data.
    static void chooseDataFolder(ConfiguratorState &state, const QString &userFolder);
    // Copies each file of installedFolder's LANGUAGE and MASTER that dataFolder lacks; files the
    // user already has are never replaced. Returns the copied files relative to dataFolder.
    static QStringList seed(const QString &installedFolder, const QString &dataFolder);
};
