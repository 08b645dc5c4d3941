#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads an input file whole, guarded against files that are not what they claim to be: the path
// must be a regular file (a FIFO or a device in its place would block the reader for ever or
// never end), and not larger than a bound far above any real file of that kind. The checks
// happen before anything is parsed, so a hostile file costs no time and no memory.
class BoundedFile {
public:
    // Bound for the XML files and the language files.
    static constexpr qint64 TextLimit = 16 * 1024 * 1024;

    // The file's bytes, or nothing with error set to a reason that names the file.
    static std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString &error);
    // Only the checks: an empty text when path is a regular file of at most maxBytes, else why
    // not. The file is not opened, so a FIFO cannot block.
    static QString check(const QString &path, qint64 maxBytes);
};
