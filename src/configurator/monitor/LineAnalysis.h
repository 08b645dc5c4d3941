#pragma once

#include "HeardFrame.h"
#include "MonitorReport.h"
#include "TrialPlan.h"

#include <QHash>

// The frames heard on the line against the rows of a configuration: each request is matched to
// the row that asks for exactly it (slave, function, first address, count) and paired with the
// answer that follows it. Counts and sums only, so memory stays flat however long one listens; the
// requests that match no row are kept in a bounded list.
class LineAnalysis {
public:
    static constexpr int MaxUnmatched = 64;

    // line: the settings the line is heard with (the configuration's or the user's).
    LineAnalysis(const TrialPlan &plan, const TrialLine &line);

    void add(const HeardFrame &frame);
    // Time passes without frames: a request whose time-out has run out stays unanswered.
    void advanceTo(qint64 nowUs);
    // Listening ends: a request whose time-out has not run out yet is left uncounted.
    void end();
    void countBytes(qint64 bytes) { m_report.bytes += bytes; }
    MonitorReport report() const;
    const TrialLine &line() const { return m_report.line; }

private:
    // A row of m_report.lines or an entry of m_report.unmatched.
    struct Place {
        int line = -1;
        int unmatched = -1;
    };
    struct Waiting {
        bool active = false;
        Place place;
        HeardFrame request;
    };

    void addRequest(const HeardFrame &frame);
    void addReply(const HeardFrame &frame);
    void addDamaged(const HeardFrame &frame);
    void closeWaiting(); // the waiting request got no answer
    MonitorReport::Exchanges *exchangesOf(const Place &place);
    int unmatchedIndex(const HeardFrame &frame);
    static quint64 key(int slave, int function, int address, int count);
    MonitorReport::State stateOf(const MonitorReport::Line &line, double longestSlotMs) const;

    MonitorReport m_report;
    QHash<quint64, int> m_rowByRequest;
    QHash<quint64, int> m_unmatchedByRequest;
    QList<int> m_configuredSlaves;
    Waiting m_waiting;
    Waiting m_timedOut; // the last request whose time-out ran out, until the next request
    double m_timeoutMs = 0;
    double m_delayMs = 0;
    double m_firstMs = -1;
    double m_nowMs = 0;
    double m_lastExchangeEndMs = -1; // end of the last answer or time-out, for the delay after it
    double m_lastRequestStartMs = -1;
    double m_exchangeEndMs = -1; // the last request's answer, or its time-out while none came
    Place m_lastRequested;
};
