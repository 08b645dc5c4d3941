#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Replaces a set of files that belong together (the two files of an image read from a device,
// the three files of a configuration) so that they are never left mixed on a full disk.
//
// Every file is first written whole beside its target under a hidden name, checked and flushed
// to the disk (AtomicFile::stage). Only when all of them are written are they renamed over their
// targets; a rename takes no space, so a full disk can stop the save only before any file is
// replaced. Each old file is kept under a hidden name (a hard link, no copy) until all renames
// succeeded; should a rename still fail, the files already replaced get their old content back
// and the message says so.
class AtomicFileSet {
public:
    struct File {
        QString path;
        QByteArray data;
    };

    // Returns an empty text on success, otherwise the reason, naming the file. When all files lie
    // in one folder the replacement is journalled there (FileSetJournal): a crash between two
    // renames is finished by the next reader or writer of the folder.
    static QString write(const QList<File> &files);

    // Creates the folder, which must not exist yet, holding the files (names relative to it) and
    // the empty subfolders. It is laid out under a hidden name beside and renamed into place
    // when complete, so that it appears whole or not at all.
    static QString createFolder(const QString &folder, const QList<File> &files,
                                const QStringList &subfolders);

private:
    static QString replaceAll(const QList<File> &files, const QString &journalFolder);
};
