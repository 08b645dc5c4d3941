#pragma once

#include <QByteArray>
#include <QString>

// Turns the bytes of a text file into text. A byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE. Without one the bytes are read as UTF-8 when they are valid UTF-8, otherwise as
// Windows-1252, the code page that files without a mark were written in.
class TextFileDecoder {
public:
    enum class Encoding { Utf8WithBom, Utf16LE, Utf16BE, Utf8, Windows1252 };

    static QString decode(const QByteArray &bytes);
    // The encoding decode() uses for these bytes.
    static Encoding detect(const QByteArray &bytes);

private:
    static bool isValidUtf8(const QByteArray &bytes);
    static QString fromWindows1252(const QByteArray &bytes);
};
