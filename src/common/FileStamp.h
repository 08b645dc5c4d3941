#pragma once

#include <QByteArray>
#include <QString>

// What a file held at one moment, to notice later that something else changed it in between (an
// import from the command line, a text editor, a copy from a colleague). Compares the content,
// not the time: a copy that keeps the old time is still noticed, a save of the same bytes is not.
class FileStamp {
public:
    // The file's state now; a missing file has a stamp of its own.
    static FileStamp of(const QString &path);

    bool operator==(const FileStamp &other) const { return digest == other.digest; }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }

private:
    QByteArray digest;
};
