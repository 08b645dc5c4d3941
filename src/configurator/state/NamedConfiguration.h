#pragma once

#include <QString>

// A configuration as a tool's command line names it: a folder, or just its name ("Pump
// Station"), found in PROJECTS/ of the data folder the configurator beside the tool uses.
class NamedConfiguration {
public:
    // The argument itself when it is an existing path or holds a folder separator; otherwise the
    // folder of the configuration of that name (in any case) in pathProjects when there is one,
    // else the argument unchanged (the tool then reports it as it always did).
    static QString folder(const QString &argument, const QString &pathProjects = dataProjects());

    // PROJECTS/ of the data folder: beside the executable for a portable copy, else in the
    // user's data folder (~/.local/share/Gatewright).
    static QString dataProjects();
};
