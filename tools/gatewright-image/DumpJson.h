#pragma once

#include "ImageInspection.h"

#include <QByteArray>
#include <QString>

// The same content as the text dump, as a JSON document for scripts.
class DumpJson {
public:
    static QByteArray format(const ImageInspection &image, const QString &bank1Path,
                             const QString &bank2Path);
};
