#pragma once

#include "ImageInspection.h"

#include <QString>

// The image as a person reads it: bank1 field by field, bank2 as a table with one record a row.
class DumpText {
public:
    static QString format(const ImageInspection &image, const QString &bank1Path, const QString &bank2Path);
};
