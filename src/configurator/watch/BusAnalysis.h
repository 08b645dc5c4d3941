#pragma once

#include "BusLoadHistory.h"
#include "WatchPlan.h"
#include "WatchReport.h"

#include <QCanBusFrame>
#include <QHash>

class LanguageTable;

// Compares the frames on a bus, live or from a log, with what the configuration plans. Frames are
// taken one at a time with their time stamps; memory stays the same however many come (the
// identifiers the configuration does not name are bounded too). The log's read errors and the
// events' details are in the language of the table, which must outlive the analysis.
class BusAnalysis {
public:
    static constexpr int MaxUnknownIds = 2048;
    static constexpr int MaxEvents = 200;
    static constexpr int MaxReadErrors = 100;

    BusAnalysis(const WatchPlan &plan, const LanguageTable &language);

    // The watch starts: gaps of frames not yet seen are counted from here. Without a call the
    // first frame's time is the start.
    void start(qint64 timeUs);
    // A frame in time order; one stamped before the previous one is noted as the clock going back
    // (with the log's line number when it has one) and gives no period.
    void add(const QCanBusFrame &frame, qint64 lineNumber = 0);
    void addEvent(qint64 timeUs, WatchReport::Event::Kind kind, const QString &what,
                  const QString &detail = QString());
    // The watch ended by itself, or the recording stopped, for the given reason.
    void addEnded(qint64 timeUs, const QString &reason);
    void addRecordStopped(qint64 timeUs, const QString &reason);
    void setBusState(qint64 timeUs, WatchReport::BusState state);
    void setEmptyLog() { m_state.emptyLog = true; }
    void addReadError(qint64 lineNumber, const QString &error);

    // The state at nowUs (the current time for a live bus, the last frame's time for a log). Once
    // the watch has ended, a cyclic frame never seen is missing however short the watch was.
    WatchReport report(qint64 nowUs, bool ended = false) const;
    qint64 lastFrameUs() const { return m_lastUs; }
    const WatchPlan &plan() const { return m_plan; }

private:
    static quint64 key(quint32 id, bool extended) { return (quint64(extended) << 32) | id; }
    void addErrorFrame(qint64 timeUs, const QCanBusFrame &frame);
    void addUnknown(qint64 timeUs, const QCanBusFrame &frame);
    void addToLine(WatchReport::Line &line, qint64 timeUs, const QCanBusFrame &frame);
    void addClockBack(qint64 timeUs, qint64 lineNumber);
    WatchReport::State stateOf(const WatchReport::Line &line, qint64 nowUs, bool ended) const;

    WatchPlan m_plan;
    const LanguageTable *m_language;
    WatchReport m_state; // lines, unknown identifiers and counters as they stand
    QHash<quint64, QList<int>> m_linesById;
    QHash<quint64, int> m_unknownById;
    BusLoadHistory m_load;
    bool m_started = false;
    bool m_hasFrame = false;
    qint64 m_lastUs = 0;
};
