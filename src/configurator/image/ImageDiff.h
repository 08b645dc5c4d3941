#pragma once

#include "ImageDifference.h"

#include <QByteArray>
#include <QList>

// Compares two images field by field: the general parameters by name, and the rows of each table
// matched by COB-ID and frame format (a COB-ID used more than once is matched in order of
// appearance). The images are the same exactly when no difference is listed.
class ImageDiff {
public:
    static QList<ImageDifference> compare(const QByteArray &bank1A, const QByteArray &bank2A,
                                          const QByteArray &bank1B, const QByteArray &bank2B);
};
