/*
 * Decodes an image and collects its inconsistencies as messages instead of stopping at the first.
 * The checks run from bank1 alone, through bank2 alone, to the two against each other.
 */
#include "ImageInspection.h"

#include "Bank1Layout.h"
#include "Bank2Layout.h"

ImageInspection ImageInspection::inspect(const QByteArray &bank1, const std::optional<QByteArray> &bank2)
{
    ImageInspection inspection;
    inspection.bank1Size = bank1.size();
    inspection.bank1 = Bank1Layout::decode(bank1);
    // The checksum can be checked only on contents that were decoded, so a wrong size is reported
    // in its place.
    if (!inspection.bank1) {
        inspection.problems.append(
            QStringLiteral("bank1 is %1 bytes long instead of %2.").arg(bank1.size()).arg(Bank1Layout::Size));
    } else if (!inspection.bank1->checksumMatches()) {
        inspection.problems.append(QStringLiteral("bank1 checksum mismatch: stored %1, computed %2.")
                                       .arg(inspection.bank1->storedChecksum)
                                       .arg(inspection.bank1->computedChecksum));
    }
    // Without a bank2 the record count goes unchecked. A bank2 that is given but empty still
    // passes through the checks below.
    if (!bank2)
        return inspection;

    inspection.hasBank2 = true;
    inspection.bank2Size = bank2->size();
    inspection.records = Bank2Layout::decode(*bank2);
    if (bank2->size() % Bank2Layout::RecordSize != 0) {
        inspection.problems.append(QStringLiteral("bank2 is %1 bytes long, not a multiple of %2.")
                                       .arg(bank2->size())
                                       .arg(Bank2Layout::RecordSize));
    }
    // Skipped when bank1 was not decoded, as there is no stored count to compare.
    if (inspection.bank1 && inspection.bank1->COB_Count != inspection.records.size()) {
        inspection.problems.append(QStringLiteral("bank1 counts %1 records but bank2 holds %2.")
                                       .arg(inspection.bank1->COB_Count)
                                       .arg(inspection.records.size()));
    }
    return inspection;
}
