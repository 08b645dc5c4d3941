#pragma once

#include <QByteArray>
#include <QString>

// The image of a folder: the bank files of an image folder, or the image a configuration folder
// composes to (in memory; nothing is written).
class ImageSource {
public:
    struct Image {
        QByteArray bank1;
        QByteArray bank2;
        QString bank1Path; // for an image folder
        QString bank2Path;
        bool composed = false; // true when composed from a configuration's XML files
        QString error;         // set when there is no image

        bool ok() const { return error.isEmpty(); }
    };

    // bank1.bin and bank2.bin (names without regard to case) of the folder, or of its bin folder
    // when the folder itself holds none.
    static Image readImageFolder(const QString &folder);
    // An image folder is read; any other folder is composed as a configuration.
    static Image load(const QString &folder);
    // The image of a configuration folder's XML files, composed as "Update Device" does.
    static Image compose(const QString &folder);
};
