#pragma once

#include <QList>
#include <QString>

class BusTrial;
struct TrialLine;
struct TrialRow;

// One cycle of the line as bars, one a cyclic request: the request on the line, the wait for
// the slave, the answer on the line and the delay before the next request. Measured from a
// cyclic trial, or estimated as the configuration check does.
struct CycleBar {
    int row = 0; // COB Request row
    int slave = 0;
    double requestMs = 0;
    double waitMs = 0;
    double answerMs = 0;
    double delayMs = 0;

    double totalMs() const { return requestMs + waitMs + answerMs + delayMs; }
};

class CycleBars {
public:
    // The mean of each cyclic row that was polled; the wait is what the slave and the PC took
    // beyond the line times of request and answer.
    static QList<CycleBar> measured(const BusTrial &trial);
    static QList<CycleBar> estimated(const BusTrial &trial);
    static QList<CycleBar> estimated(const QList<TrialRow> &rows, const TrialLine &line);
    static double totalMs(const QList<CycleBar> &bars);
};
