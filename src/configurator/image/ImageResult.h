#pragma once

#include <QString>

// The outcome of composing and writing a configuration's image.
struct ImageResult {
    bool ok = false;
    QString error; // set when ok is false: what failed, naming the file, row and attribute
    QString bank1Path;
    QString bank2Path;
    quint32 records = 0;
    quint32 checksum = 0;
    qsizetype bank1Bytes = 0;
    qsizetype bank2Bytes = 0;
};
