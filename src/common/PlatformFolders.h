#pragma once

#include <QString>
#include <QStringList>

// Where installed software lives and where an installed copy keeps its read-only data, which
// differ between the systems (ProgramFolders decides from them whether a copy is portable).
//
// Linux: the system prefixes (/usr, /opt, ...); an installed tree is bin/ beside
// share/gatewright/, which holds LANGUAGE/ and MASTER/. Windows: the Program Files folders and the
// Windows folder; the installer puts LANGUAGE/ and MASTER/ beside the programs and leaves its
// uninstaller there, which marks the folder as installed (also a per-user installation, whose
// folder the user may write).
class PlatformFolders {
public:
    // Folders under which a copy is never portable, even when the user may write there.
    static QStringList systemFolders();
    // The read-only LANGUAGE/ and MASTER/ an installed copy in exeFolder is seeded from.
    static QString installedData(const QString &exeFolder);
    // Whether exeFolder was laid out by the package or the installer.
    static bool isInstalledTree(const QString &exeFolder);
    // How names of folders compare: Windows ignores case.
    static Qt::CaseSensitivity nameCase();
    // The name of the installer's uninstaller, the mark of an installed Windows folder.
    static QString uninstallerName() { return QStringLiteral("Uninstall.exe"); }
};
