#include "LogReplay.h"

#include "PlannedFrame.h"

namespace {

constexpr int framesPerStep = 256;

quint64 replayKey(const QCanBusFrame &frame)
{
    return (quint64(frame.hasExtendedFrameFormat()) << 32) | frame.frameId();
}

bool replayable(const CandumpLine &line, const QString &interfaceName)
{
    return line.frame.frameType() != QCanBusFrame::ErrorFrame && line.interfaceName == interfaceName;
}

} // namespace

LogReplay::Survey LogReplay::survey(const QString &path, const QString &interfaceName,
                                    const LanguageTable &language)
{
    Survey survey;
    survey.interfaceName = interfaceName;
    survey.error = CandumpReader::read(
        path, language,
        [&survey](const CandumpLine &line) {
            if (!survey.interfaces.contains(line.interfaceName))
                survey.interfaces.append(line.interfaceName);
            if (survey.interfaceName.isEmpty())
                survey.interfaceName = line.interfaceName;
            if (!replayable(line, survey.interfaceName))
                return;
            ++survey.frames;
            if (int(survey.identifiers.size()) < MaxNamedIdentifiers)
                survey.identifiers.insert(replayKey(line.frame));
        },
        [](qint64, const QString &) {});
    return survey;
}

QString LogReplay::Survey::identifierText(int named) const
{
    QStringList names;
    for (const quint64 key : identifiers) {
        if (names.size() == named)
            break;
        names.append(PlannedFrame::cobText(quint32(key & 0xFFFFFFFF), key >> 32));
    }
    if (int(identifiers.size()) > named)
        names.append(QStringLiteral("(+%1)").arg(identifiers.size() - size_t(named)));
    return names.join(QStringLiteral(", "));
}

LogReplay::LogReplay(const LanguageTable &language, QObject *parent) : QObject(parent), m_language(language)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LogReplay::step);
}

LogReplay::~LogReplay() = default;

QString LogReplay::start(const QString &path, const QString &interfaceName, double speed, Sender send,
                         Backlog backlog)
{
    stop();
    auto reader = std::make_unique<CandumpReader>(path, m_language);
    if (QString error = reader->open(); !error.isEmpty())
        return error;
    m_reader = std::move(reader);
    m_interfaceName = interfaceName;
    m_speed = speed;
    m_send = std::move(send);
    m_backlog = std::move(backlog);
    m_hasNext = false;
    m_firstUs = -1;
    m_sent = 0;
    m_clock.start();
    m_timer.start(0);
    return {};
}

void LogReplay::stop()
{
    if (m_reader)
        finish(true, {});
}

void LogReplay::finish(bool stopped, const QString &error)
{
    m_timer.stop();
    m_reader.reset();
    emit finished(m_sent, stopped, error);
}

bool LogReplay::readNext()
{
    QString error;
    while (true) {
        const CandumpReader::Step result = m_reader->next(m_next, error);
        if (result == CandumpReader::Step::End)
            return false;
        if (result != CandumpReader::Step::Frame)
            continue;
        if (m_interfaceName.isEmpty())
            m_interfaceName = m_next.interfaceName;
        if (replayable(m_next, m_interfaceName))
            return true;
    }
}

void LogReplay::step()
{
    for (int i = 0; i < framesPerStep && m_reader; ++i) {
        if (!m_hasNext && !(m_hasNext = readNext())) {
            const QString failure = m_reader->failure();
            finish(false, failure);
            return;
        }
        const qint64 timeUs = CandumpLine::microseconds(m_next.frame);
        if (m_firstUs < 0)
            m_firstUs = timeUs;
        if (m_speed > 0) {
            const qint64 dueUs = qint64(double(timeUs - m_firstUs) / m_speed);
            const qint64 waitUs = dueUs - m_clock.nsecsElapsed() / 1000;
            if (waitUs > 1000) {
                m_timer.start(int(std::min<qint64>(waitUs / 1000, 1000)));
                return;
            }
        }
        if (m_backlog && m_backlog() >= MaxBacklog) {
            m_timer.start(1);
            return;
        }
        QCanBusFrame frame = m_next.frame;
        frame.setTimeStamp({});
        frame.setLocalEcho(false);
        if (const QString error = m_send(frame); !error.isEmpty()) {
            finish(false, error);
            return;
        }
        ++m_sent;
        m_hasNext = false;
    }
    if (m_reader)
        m_timer.start(0);
}
