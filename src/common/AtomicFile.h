#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole: the data goes to a temporary file beside the target, which is renamed
// over it only when everything was written. A failed save leaves the previous file untouched.
class AtomicFile {
public:
    // Returns an empty text on success, otherwise the reason, naming the file.
    static QString write(const QString &path, const QByteArray &data);
};
