#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file whole: the data goes to a temporary file beside the target; every write is
// checked, the file is flushed to the disk and its size checked, and only then is it renamed over
// the target. On any failure the temporary file is removed and the previous file stays byte for
// byte as it was. The replacement keeps the previous file's permissions, but its owner can always
// read and write it: a file saved once is never one that the next start cannot read.
class AtomicFile {
public:
    // Returns an empty text on success, otherwise "Cannot write FILE: REASON" with the system's
    // reason (for example "No space left on device").
    // beforeReplace runs when the new content is on the disk, just before it takes the name.
    static QString write(const QString &path, const QByteArray &data,
                         const std::function<void()> &beforeReplace = {});

    // Writes data to a new file that must not exist yet (no file, no link under that name), flushed
    // to the disk. The building block of write; also used to lay out a whole folder before it is
    // put in place. Returns an empty text or the reason as write does.
    static QString createNew(const QString &path, const QByteArray &data);

    // The first half of write: the data goes to a new hidden file beside path (named in
    // temporary), flushed to the disk and checked, with the permissions the replacement should
    // carry. Nothing is renamed. Returns an empty text or the reason as write does.
    static QString stage(const QString &path, const QByteArray &data, QString &temporary);

    // Flushes a folder's entries (names created, renamed or removed) to the disk. Best effort.
    static void syncFolder(const QString &folder);
};
