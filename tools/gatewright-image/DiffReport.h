#pragma once

#include "ImageDifference.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The differences of two images as text for a person, or as JSON with the same content.
struct DiffReport {
    QString pathA;
    bool composedA = false; // a configuration folder rather than an image folder
    QString pathB;
    bool composedB = false;
    QList<ImageDifference> differences;

    QString text() const;
    QByteArray json() const;
};
