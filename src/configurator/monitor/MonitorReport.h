#pragma once

#include "TrialLine.h"
#include "TrialRow.h"

#include <QList>
#include <QString>

class LanguageTable;

// What the monitor heard at one moment, against the configuration: every row of both tables with
// its state and counts, the requests that match no row, the delay between requests and the cycle.
// Made by LineAnalysis::report; the window and the command line show it.
struct MonitorReport {
    enum class State { AsPlanned, Late, Missing, NotCyclic, Unexpected, Waiting };
    enum class Stranger { None, OtherConfiguration, OtherMaster };

    // The requests heard for one row (or for one request that matches no row) and their answers.
    struct Exchanges {
        qint64 requests = 0;
        int periods = 0;
        double periodSumMs = 0;
        double worstPeriodMs = 0;
        qint64 answers = 0;
        qint64 exceptions = 0;
        int lastException = 0;
        qint64 silences = 0;    // no answer within the time-out
        qint64 lateAnswers = 0; // answers after the time-out
        qint64 damaged = 0;     // a damaged stretch where the answer was due
        double responseSumMs = 0;
        double worstResponseMs = 0;
        int slotCount = 0;
        double slotSumMs = 0; // from the request to the end of the delay after its answer
        double lastStartMs = -1;
        QList<quint16> values; // of the last answer: registers, or coils and inputs as 0 and 1

        double meanPeriodMs() const { return periods > 0 ? periodSumMs / periods : 0; }
        double meanResponseMs() const
        {
            return answers + exceptions > 0 ? responseSumMs / double(answers + exceptions) : 0;
        }
        double meanSlotMs() const { return slotCount > 0 ? slotSumMs / slotCount : 0; }
        qint64 failures() const { return exceptions + silences + lateAnswers + damaged; }
    };
    struct Line {
        TrialRow plan;
        Exchanges heard;
        State state = State::NotCyclic;
    };
    struct Unmatched {
        int slave = 0;
        int function = 0;
        int address = 0;
        int count = 0;
        bool slaveConfigured = false; // some row polls this slave
        Exchanges heard;
    };

    QList<Line> lines;
    QList<Unmatched> unmatched;
    qint64 unmatchedOverflow = 0; // requests beyond the bound of the unmatched list
    qint64 strayAnswers = 0;      // answers that follow no request
    qint64 overlaps = 0;          // requests sent while another one still waited for its answer
    qint64 damagedStretches = 0;
    qint64 bytes = 0;
    qint64 frames = 0;
    int delays = 0;
    double delaySumMs = 0;
    double shortestDelayMs = -1;
    double elapsedMs = 0;
    double estimatedCycleMs = 0;
    TrialLine line;
    QStringList readErrors; // of a capture: the first ones, "line N: reason"
    qint64 readErrorCount = 0;

    double meanDelayMs() const { return delays > 0 ? delaySumMs / delays : 0; }
    // One pass over the cyclic reads as heard: the sum of each cyclic row's mean slot.
    double heardCycleMs() const;
    qint64 unmatchedRequests() const;
    int cyclicCount() const;
    int count(State state) const;
    Stranger stranger() const;
    // Every cyclic row as planned, every answer came, nothing on the line matches no row.
    bool allAsPlanned() const;
    // "the device polls 18 of 20 rows as planned; row 7 (slave 9) is never polled — is the image
    // loaded?; slave 4 answers exception 02 to row 12; 3 requests match no row" in the language of
    // the table.
    QString summary(const LanguageTable &language) const;
    static QString stateText(State state, const LanguageTable &language);
    static const char *stateWord(State state); // as-planned, late, missing, not-cyclic, unexpected, waiting
};
