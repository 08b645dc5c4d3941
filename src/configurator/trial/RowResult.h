#pragma once

#include "RtuAnswer.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// What a trial learnt about one row: the outcome of its last request and, in a cyclic trial, its
// counts and periods.
struct RowResult {
    // Late: answered after the time-out; Stopped: on the line when the trial stopped or the port went.
    enum class Outcome { NotSent, Answered, Exception, NoAnswer, Damaged, Skipped, Late, Stopped };

    Outcome outcome = Outcome::NotSent;
    QList<quint16> values;
    int exceptionCode = 0;
    double responseMs = 0; // from the request's start to its answer's last byte (late ones too)
    int tries = 0;         // with retries: the requests it took
    QByteArray frame;      // the answer as received (a damaged one's bytes)

    // Cyclic counts.
    int requests = 0;
    int answers = 0;
    int exceptions = 0;
    int noAnswers = 0;
    int damaged = 0;
    int late = 0;
    double worstLateMs = 0;
    bool stoppedByMaxError = false;
    // Period: from one start of the request to its next start.
    int periods = 0;
    double periodSumMs = 0;
    double worstPeriodMs = 0;
    // Slot: from the start of the request to the end of the delay after it, the time it takes of
    // the line's cycle.
    int slotCount = 0;
    double slotSumMs = 0;
    double bestSlotMs = 0; // the shortest: what the line and the slave need without the PC's delays
    double responseSumMs = 0;
    double lastStartMs = -1;

    int failures() const { return exceptions + noAnswers + damaged + late; }
    double meanPeriodMs() const { return periods > 0 ? periodSumMs / periods : 0; }
    double meanSlotMs() const { return slotCount > 0 ? slotSumMs / slotCount : 0; }
    // Over the requests whose answer came in time: answered, exceptions, damaged.
    double meanResponseMs() const
    {
        const int came = answers + exceptions + damaged;
        return came > 0 ? responseSumMs / came : 0;
    }
    // Some answer came, and responseMs tells when: answered, exception, late or damaged.
    bool timed() const
    {
        return outcome == Outcome::Answered || outcome == Outcome::Exception || outcome == Outcome::Late ||
               outcome == Outcome::Damaged;
    }
    bool failed() const
    {
        return outcome == Outcome::Exception || outcome == Outcome::NoAnswer || outcome == Outcome::Damaged ||
               outcome == Outcome::Late || outcome == Outcome::Stopped;
    }

    // The outcome of what became of a request on the line.
    static Outcome fromKind(RtuAnswer::Kind kind);
    // Fixed words for the command line and its JSON: "answered", "exception", "no-answer", …
    static const char *outcomeWord(Outcome outcome);
};
