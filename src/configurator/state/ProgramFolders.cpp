#include "ProgramFolders.h"

#include "AtomicFileSet.h"
#include "ConfiguratorState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Folders where installed software lives; a copy there is never portable, even for root.
const QStringList systemPrefixes = {QStringLiteral("/usr"),  QStringLiteral("/opt"), QStringLiteral("/bin"),
                                    QStringLiteral("/sbin"), QStringLiteral("/lib"), QStringLiteral("/snap")};

const QStringList seededFolders = {QStringLiteral("LANGUAGE"), QStringLiteral("MASTER")};

bool isUnderSystemPrefix(const QString &folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (const QString &prefix : systemPrefixes) {
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The copy belongs to the user: a read-only shipped file must not become a read-only language
// file, which the options dialog would not offer.
bool copyOwnedByUser(const QString &source, const QString &target)
{
    if (!QFile::copy(source, target))
        return false;
    QFile copy(target);
    return copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A sample configuration appears whole or not at all. Its files are small and read from the
// program's own resources.
bool copySample(const QDir &source, const QString &target)
{
    QList<AtomicFileSet::File> files;
    for (const QString &name : source.entryList(QDir::Files, QDir::Name)) {
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        files.append({name, file.readAll()});
    }
    return AtomicFileSet::createFolder(target, files, {QStringLiteral("bin")}).isEmpty();
}

} // namespace

void ProgramFolders::create(const ConfiguratorState &state)
{
    const bool firstUse = !QFileInfo::exists(state.Path_Projects);
    for (const QString &folder : {state.Path_Master, state.Path_Projects, state.Path_Language})
        QDir().mkpath(folder);
    if (firstUse)
        seedSamples(state.Path_Projects);
}

QStringList ProgramFolders::seedSamples(const QString &pathProjects, const QString &sampleRoot)
{
    QStringList copied;
    const QDir samples(sampleRoot);
    for (const QString &name : samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = QDir(pathProjects).filePath(name);
        if (!QFileInfo::exists(target) && copySample(QDir(samples.filePath(name)), target))
            copied << name;
    }
    return copied;
}

bool ProgramFolders::isPortable(const QString &exeFolder)
{
    const QFileInfo folder(exeFolder);
    const bool installedTree =
        folder.fileName() == QLatin1String("bin") && QFileInfo(installedData(exeFolder)).isDir();
    return folder.isDir() && folder.isWritable() && !isUnderSystemPrefix(exeFolder) && !installedTree;
}

QString ProgramFolders::installedData(const QString &exeFolder)
{
    return QDir::cleanPath(QDir(exeFolder).absoluteFilePath(QStringLiteral("../share/gatewright")));
}

void ProgramFolders::chooseDataFolder(ConfiguratorState &state, const QString &userFolder)
{
    if (isPortable(state.Path_Exe))
        return;
    state.setDataFolder(userFolder);
    seed(installedData(state.Path_Exe), state.Path_Data);
}

QStringList ProgramFolders::seed(const QString &installedFolder, const QString &dataFolder)
{
    QStringList copied;
    for (const QString &name : seededFolders) {
        const QDir source(QDir(installedFolder).filePath(name));
        const QDir target(QDir(dataFolder).filePath(name));
        const QStringList files = source.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (files.isEmpty() || !QDir().mkpath(target.path()))
            continue;
        for (const QString &file : files) {
            if (QFileInfo::exists(target.filePath(file)))
                continue;
            if (copyOwnedByUser(source.filePath(file), target.filePath(file)))
                copied << name + QLatin1Char('/') + file;
        }
    }
    return copied;
}
