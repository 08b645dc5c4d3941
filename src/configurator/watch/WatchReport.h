#pragma once

#include "FrameStatistics.h"
#include "PlannedFrame.h"

#include <QList>
#include <QPointF>
#include <QStringList>

class LanguageTable;

// A picture of the watch at one moment: every configured identifier with its state, what else was
// on the bus, errors and load. Made by BusAnalysis::report; the window and the command line show it.
struct WatchReport {
    enum class State { AsPlanned, Late, Missing, NotCyclic, Waiting };

    struct Line {
        PlannedFrame plan;
        FrameStatistics seen;
        qint64 otherFormatCount = 0; // frames with this identifier in the other frame format
        State state = State::NotCyclic;
    };
    struct Unknown {
        quint32 id = 0;
        bool extended = false;
        FrameStatistics seen;
        int configuredLine = -1; // a line with this identifier in the other frame format, or -1
    };
    struct Event {
        qint64 timeUs = 0;
        QString what; // "bus off", "error passive", "error warning", "restarted", "interface gone"
    };

    QList<Line> lines;
    QList<Unknown> unknown;
    qint64 unknownOverflowFrames = 0; // frames of identifiers beyond the bound of the unknown group
    qint64 frames = 0;
    qint64 errorFrames = 0;
    qint64 errorPassiveCount = 0;
    qint64 busOffCount = 0;
    QList<Event> events;    // the latest ones
    QStringList readErrors; // the first ones, "line N: reason"
    qint64 readErrorCount = 0;
    qint64 startUs = 0;
    qint64 nowUs = 0;
    quint32 bitRate = 0;
    double loadPercent = 0;
    double estimatedLoadPercent = 0;
    QList<QPointF> loadHistory;

    int cyclicCount() const;
    int count(State state) const;
    bool allCyclicAsPlanned() const { return count(State::AsPlanned) == cyclicCount(); }
    // "14 of 16 frames as planned; 0x184 missing; heartbeat every 1002 ms; bus load 12 %,
    // estimated 11 %" in the language of the table.
    QString summary(const LanguageTable &language) const;
    static QString stateText(State state, const LanguageTable &language);
    static QString stateWord(State state); // for JSON: as-planned, late, missing, not-cyclic, waiting
};
