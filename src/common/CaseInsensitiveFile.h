#pragma once

#include <QString>

// Finds a file in a folder whatever the case of its name, as Windows does: the configurator
// writes bank1.bin while the updater asks for Bank1.bin, and a language may be named in another
// case than its file; Linux file systems tell such names apart.
class CaseInsensitiveFile {
public:
    // The path of the folder's entry whose name matches 'name' without regard to case (the exact
    // name first); the path with 'name' itself when there is none. An empty folder is the
    // current folder, and the path then stays relative.
    static QString find(const QString &folder, const QString &name);
};
