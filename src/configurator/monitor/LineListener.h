#pragma once

#include "LineAnalysis.h"
#include "RtuFrameSplitter.h"

#include <deque>

// What the monitor does with the bytes of the line, live or from a capture: splits them into
// frames, analyses the frames against the configuration and keeps the latest frames for the
// traffic pane.
class LineListener {
public:
    static constexpr int KeptFrames = 500;
    // Room for the adapter's own delays before a gap counts as the silence between frames.
    static constexpr qint64 AdapterDelayUs = 20000;

    LineListener(const TrialPlan &plan, const TrialLine &line);

    void feed(qint64 timeUs, const char *data, qsizetype size);
    void idle(qint64 nowUs);
    // Listening ends at nowUs: what is still arriving then (a frame cut off, a request whose
    // time-out has not run out) is left out rather than counted as a fault.
    void finish(qint64 nowUs);
    MonitorReport report() const { return m_analysis.report(); }
    const std::deque<HeardFrame> &recentFrames() const { return m_recent; }
    // Frames heard so far: a pane shows the ones it has not shown yet.
    qint64 framesHeard() const { return m_framesHeard; }
    const TrialLine &line() const { return m_analysis.line(); }

    static double characterUs(const TrialLine &line);

private:
    LineAnalysis m_analysis;
    RtuFrameSplitter m_splitter;
    std::deque<HeardFrame> m_recent;
    qint64 m_framesHeard = 0;
};
