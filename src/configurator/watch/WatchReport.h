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
    enum class State { AsPlanned, Late, Missing, NotCyclic, Waiting, TooOften, NotStarted };
    // What the controller said of the bus, from its status or its error frames.
    enum class BusState { Unknown, Active, Warning, Passive, Off };

    struct Line {
        PlannedFrame plan;
        FrameStatistics seen;
        qint64 otherFormatCount = 0; // frames with this identifier in the other frame format
        qint64 remoteCount = 0;      // remote requests for this identifier, never counted as the frame
        qint64 fdCount = 0;          // CAN FD frames with this identifier (the configuration's are classic)
        qint64 sentCount = 0;        // frames this computer sent (marked T in a log)
        State state = State::NotCyclic;
    };
    struct Unknown {
        quint32 id = 0;
        bool extended = false;
        FrameStatistics seen;
        int configuredLine = -1; // a line with this identifier in the other frame format, or -1
        qint64 remoteCount = 0;
        qint64 fdCount = 0;
    };
    struct Event {
        enum class Kind {
            BusOff,
            ErrorPassive,
            ErrorWarning,
            ErrorActive,
            Restarted,
            ErrorFrame,
            Ended,
            ClockBack,
            RecordStopped
        };
        qint64 timeUs = 0;
        Kind kind = Kind::Ended;
        // In English, for the command line and JSON: "bus off", "error passive", "error warning",
        // "error active", "restarted", "error frame: ...", or the reason of the others.
        QString what;
        QString detail;       // the reason of Ended and RecordStopped, the step of ClockBack
        int errorClasses = 0; // ErrorFrame: the error frame's classes (QCanBusFrame::FrameErrors)
        QString text(const LanguageTable &language) const;
    };

    QList<Line> lines;
    QList<Unknown> unknown;
    qint64 unknownOverflowFrames = 0; // frames of identifiers beyond the bound of the unknown group
    qint64 frames = 0;
    qint64 errorFrames = 0;
    qint64 errorPassiveCount = 0;
    qint64 busOffCount = 0;
    BusState busState = BusState::Unknown;
    qint64 clockBackCount = 0;
    bool started = false;          // false before Start: nothing is judged
    bool emptyLog = false;         // a log that held no frame (of the interface read)
    QString interfaceName;         // the interface watched or read from the log
    qint64 framesLeftOut = 0;      // a log's frames of its other interfaces
    QList<Event> events;           // the latest ones
    QList<Event> errorFrameEvents; // the latest error frames with their classes
    qint64 eventCount = 0;         // events ever noted, the dropped ones included
    QStringList readErrors;        // the first ones, "line N: reason"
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
    // For JSON: as-planned, late, missing, not-cyclic, waiting, too-often, not-started.
    static QString stateWord(State state);
    static QString busStateText(BusState state, const LanguageTable &language);
    // What is noted beside a line's state: late gaps with the last one's time, remote requests,
    // CAN FD frames, the other frame format.
    static QString lineNotes(const Line &line, const LanguageTable &language);
    // An error frame's classes as words of the language, "no acknowledgement, bus error".
    static QString errorClassText(int classes, const LanguageTable &language);
    // A time as the window shows it: 12:04:05.123456 (local time, microseconds).
    static QString clockText(qint64 timeUs);
};
