#pragma once

#include "DecomposedConfiguration.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// Turns an image (bank1.bin, bank2.bin) back into the configuration that composes to it. For every
// image the composer can produce, composing the result gives the same bytes again.
//
// An image the composer cannot have produced (a wrong size, checksum or record count, reserved
// bytes that are not zero, an unknown function code, fields that contradict each other) is refused:
// no configuration, and each problem is named with its offset. A stored value that no entry of an
// editor's list gives (a CAN bit rate outside the list, for example) cannot be written exactly:
// it is named in approximations, with the nearest entry. A read request of function code 0 (the
// composer's code for a row whose Type is outside the list) comes back as that row, its Type cell
// empty as the editor shows it, with a warning.
class ImageDecomposer {
public:
    struct Result {
        std::optional<DecomposedConfiguration> configuration; // empty when refused
        QStringList refusals;
        QStringList approximations; // values written as the nearest list entry
        QStringList warnings;       // records given back as their rows, with what is odd about them
        int requestRecords = 0;
        int settingRecords = 0;

        bool exact() const { return configuration && approximations.isEmpty(); }
    };

    static Result decompose(const QByteArray &bank1, const QByteArray &bank2);

    // What no image holds, for the person who opens the result.
    static QStringList notRecoverable();
};
