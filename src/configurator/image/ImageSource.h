#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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

    // One bank file (1 or 2), read through the bounded reader: a regular file of at most 2048
    // bytes for bank 1 and 1024 records for bank 2, so that a FIFO, a device or a huge sparse
    // file in its place is refused at once. Nothing, with error naming the file, otherwise.
    static std::optional<QByteArray> readBank(const QString &path, int bank, QString &error);
    // bank1.bin and bank2.bin (names without regard to case) of the folder, or of its bin folder
    // when the folder itself holds none.
    static Image readImageFolder(const QString &folder);
    // An image folder is read; any other folder is composed as a configuration.
    static Image load(const QString &folder);
    // The image of a configuration folder's XML files, composed as "Update Device" does.
    static Image compose(const QString &folder);
};
