/*
 * Passes bytes and the time through the splitter to the analysis, and keeps the latest frames.
 */
#include "LineListener.h"

#include <algorithm>

namespace {

constexpr double FrameGapCharacters = 3.5;

} // namespace

double LineListener::characterUs(const TrialLine &line)
{
    return line.bitsPerCharacter() * 1e6 / std::max(1, line.baud);
}

LineListener::LineListener(const TrialPlan &plan, const TrialLine &line)
    : m_analysis(plan, line),
      m_splitter(characterUs(line), qint64(FrameGapCharacters * characterUs(line)) + AdapterDelayUs,
                 [this](const HeardFrame &frame) {
                     m_analysis.add(frame);
                     ++m_framesHeard;
                     m_recent.push_back(frame);
                     if (m_recent.size() > KeptFrames)
                         m_recent.pop_front();
                 })
{
}

void LineListener::feed(qint64 timeUs, const char *data, qsizetype size)
{
    m_analysis.countBytes(size);
    // Frames go in before the time advances, so a reply in this block is paired before its request
    // can time out.
    m_splitter.feed(timeUs, data, size);
    m_analysis.advanceTo(timeUs);
}

void LineListener::idle(qint64 nowUs)
{
    m_splitter.idle(nowUs);
    m_analysis.advanceTo(nowUs);
}

void LineListener::finish(qint64 nowUs)
{
    // Time-outs already run out are counted here, before end() drops the open request.
    idle(nowUs);
    m_splitter.discard();
    m_analysis.end();
}
