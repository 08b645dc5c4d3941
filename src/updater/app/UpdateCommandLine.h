#pragma once

#include <QString>
#include <QStringList>

// What the updater's seven arguments ask for: port, four option words, firmware file and the
// folder of the configuration image files.
class UpdateCommandLine {
public:
    qint32 PCount = 0;
    QString Com_Port;
    bool PFirm = false;  // "FW": write the firmware
    bool PRFirm = false; // "FR": read it back and compare; only with PFirm
    bool PProj = false;  // "PW": write the configuration image
    bool PRProj = false; // "PR": read it back and compare; only with PProj
    QString Firm_File;
    QString Proj_File;       // the image folder as given
    QString Proj_File_PG;    // Bank1.bin in that folder, found without regard to case
    QString Proj_File_Polls; // Bank2.bin in that folder, found without regard to case

    // The arguments after the program's own name; a missing one counts as empty. Option words
    // are compared in upper case.
    static UpdateCommandLine fromArguments(const QStringList &arguments);

    bool anythingRequested() const { return PFirm || PProj; }
};
