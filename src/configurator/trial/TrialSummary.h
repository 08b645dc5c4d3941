#pragma once

#include <QList>
#include <QMap>
#include <QString>

class BusTrial;
class LanguageTable;

// One line about a trial: "18 of 20 rows answered; slave 7 is silent; measured cycle 412 ms,
// estimated 398 ms", and how it ended when it did not run to its end.
class TrialSummary {
public:
    static QString text(const BusTrial &trial, const LanguageTable &language);
    // Slaves that did not answer any request sent to them.
    static QList<int> silentSlaves(const BusTrial &trial);
    // Slaves that answered after the time-out, each with its latest answer in ms.
    static QMap<int, double> slowSlaves(const BusTrial &trial);
};
