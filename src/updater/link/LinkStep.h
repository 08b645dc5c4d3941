#pragma once

#include "LinkState.h"

#include <QByteArray>
#include <QString>

// One pass of the link's thread: the operation it belongs to (its state and the generation of
// the request, so that a cancelled or replaced operation is told apart) and what it sends.
struct LinkStep {
    qint32 state = LinkState::Idle;
    quint64 generation = 0;
    quint32 address = 0;
    qint32 memory = 0;
    QByteArray data;
};

// How a step went on the line.
struct StepResult {
    bool ok = false;
    // What failed, said of the step: "No acknowledgement for the block at 0x068000".
    QString failure;
    // A repeated step that succeeded: the distance to the next block or sector; 0 when the
    // operation is complete with it.
    quint32 advance = 0;
    // A failed block write: the next pass sends the same data again.
    bool resend = false;
    // A failed repeated step waits this long, once the line has settled, before the next attempt.
    int pauseAfterFailureMs = 0;
};
