#include "BootLoaderProbe.h"

#include "LinkSettings.h"
#include "Tarm_SER.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int OpenLimitMs = 600;
// A device that resets when DTR rises gets a short pause; the update's full pause is not needed
// to learn whether anything answers.
constexpr int AfterOpenMs = 150;
constexpr int PollMs = 10;

LinkSettings probeSettings()
{
    LinkSettings settings;
    settings.maxAttempts = 2;
    settings.acknowledgementTimeoutMs = 400;
    settings.replyTimeoutMs = 400;
    settings.writeTimeoutMs = 300;
    settings.settleQuietMs = 50;
    settings.settleLimitMs = 200;
    return settings;
}

bool waitFor(const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollMs);
    }
    return true;
}

} // namespace

BootLoaderProbe::Result BootLoaderProbe::run()
{
    const QDeadlineTimer deadline(LimitMs - 100, Qt::PreciseTimer);
    QTemporaryDir folder;
    Tarm_SER link;
    link.Com_Port = m_port;
    link.setSettings(probeSettings());
    link.start();
    if (!waitFor(QDeadlineTimer(OpenLimitMs), [&link] { return link.initFinished(); })) {
        m_problem = QStringLiteral("%1 did not open in time").arg(m_port);
        return Result::PortNotOpened;
    }
    if (link.res_connessione() != 1) {
        m_problem = link.connectionError();
        return Result::PortNotOpened;
    }
    QThread::msleep(AfterOpenMs);
    link.filename = folder.filePath(QStringLiteral("block.bin"));
    if (!folder.isValid() || link.read_mem_prg(0, 256) != 1) {
        m_problem = QStringLiteral("the read request could not be made");
        return Result::NoAnswer;
    }
    const bool ended = waitFor(deadline, [&link] { return link.isIdle(); });
    if (ended && link.outcome() == LinkOutcome::Completed)
        return Result::Answered;
    m_problem = ended ? link.lastError() : QStringLiteral("No answer from the device");
    link.blocca_operazioni();
    return Result::NoAnswer;
}

QString BootLoaderProbe::summary(Result result) const
{
    switch (result) {
    case Result::Answered:
        return QStringLiteral("%1: the boot loader answers").arg(m_port);
    case Result::NoAnswer:
        return QStringLiteral("%1: the port opened, but the boot loader did not answer: %2")
            .arg(m_port, m_problem);
    case Result::PortNotOpened:
        break;
    }
    return m_problem;
}
