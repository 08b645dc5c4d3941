#pragma once

#include <QString>

// Finds a file in a folder whatever the case of its name: the configurator writes bank1.bin,
// the updater asks for Bank1.bin, and Linux file systems tell the two apart.
class CaseInsensitiveFile {
public:
    // The path of the folder's entry whose name matches 'name' without regard to case (the exact
    // name first); the path with 'name' itself when there is none. An empty folder is the
    // current folder, and the path then stays relative.
    static QString find(const QString &folder, const QString &name);
};
