#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LanguageTable;
struct ParGenData;

// The communication parameters as what they mean, with the stored text beside a number written
// otherwise ("Cyclic Delay 16 ms ($10)", "Parity Even", heartbeat data as bytes "AA BB 0C").
class ReportParameters {
public:
    static QList<QStringList> rows(const ParGenData &parameters, const LanguageTable &language);

    // A number of milliseconds: "16 ms", with the stored text when it is written otherwise.
    static QString milliseconds(const QString &stored);
    // Heartbeat data as two-digit hexadecimal bytes; the stored text beside it when it differs.
    static QString dataBytes(const QString &stored);
};
