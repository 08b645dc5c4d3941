#pragma once

#include <QByteArray>
#include <QString>

// Puts a new bank1.bin / bank2.bin pair in place so that the bin folder never holds a mixed pair.
// The device takes the two files as one: bank1.bin counts the records of bank2.bin and carries
// their checksum. Replacing them one after the other leaves, after a crash between the two, a new
// bank1.bin beside an old bank2.bin.
//
// Instead both files are written into a fresh folder beside bin (".bin.new-XXXXXX"), each
// flushed to the disk, together with hard links to any other file bin holds; then that folder and
// bin swap their names in one step (renameat2 with RENAME_EXCHANGE). At every instant "bin" is
// either the whole old folder or the whole new one. The old folder, now under the fresh name, is
// emptied and removed afterwards; one left behind by a crash is cleared by the next save. A first
// save, without a bin folder, renames the fresh folder to bin.
//
// Where the file system cannot swap two names, bin is first renamed aside (".bin.old-XXXXXX") and
// the fresh folder takes its name; a crash between the two renames leaves no bin folder, and the
// next save puts the old one back before it starts.
class ImagePairFolder {
public:
    // Returns an empty text on success, otherwise the reason (the system's, naming the file); bin
    // is then as it was.
    static QString replace(const QString &binFolder, const QByteArray &bank1, const QByteArray &bank2);
};
