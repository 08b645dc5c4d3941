/*
 * Runs the external tool into a temporary folder and turns the image it leaves there into
 * configuration files. start() launches the runner, onLine() translates the tool's output into
 * phases and percentages, and onFinished() judges the exit code, decodes the image and writes the
 * result. All endings go through finish(), which deletes the temporary folder, so the image has to
 * be read before that call.
 */
#include "DeviceConfigurationRead.h"

#include "BootCommandLine.h"
#include "ConfigurationFiles.h"
#include "ImageDecomposer.h"
#include "ImageSource.h"
#include "ToolRunner.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// ser-update's exit code for a run stopped on request.
constexpr int CancelledExitCode = 1;

} // namespace

DeviceConfigurationRead::DeviceConfigurationRead(std::unique_ptr<ToolRunner> runner, QObject *parent)
    : QObject(parent), m_runner(std::move(runner))
{
    connect(m_runner.get(), &ToolRunner::outputLine, this, &DeviceConfigurationRead::onLine);
    connect(m_runner.get(), &ToolRunner::finished, this, &DeviceConfigurationRead::onFinished);
}

// Defined here because the header only forward-declares ToolRunner, and the unique_ptr needs the
// complete type to delete it.
DeviceConfigurationRead::~DeviceConfigurationRead() = default;

QString DeviceConfigurationRead::toolProgram(const QString &Path_Exe)
{
    return BootCommandLine::programBeside(Path_Exe, QStringLiteral("ser-update"));
}

void DeviceConfigurationRead::start(const QString &program, const QString &port,
                                    const QString &configurationFolder)
{
    m_folder = configurationFolder;
    m_scratch = std::make_unique<QTemporaryDir>();
    m_running = true;
    m_stopped = false;
    m_phase = Phase::Opening;
    emit progress(0, m_phase);
    // Without a temporary folder the read ends at once: finished() is emitted before start()
    // returns, so callers must be connected and prepared beforehand.
    if (!m_scratch->isValid()) {
        finish(Outcome::ReadFailed, m_scratch->errorString());
        return;
    }
    m_runner->start(program, {port, QStringLiteral("--read-image"), m_scratch->path()});
}

void DeviceConfigurationRead::stop()
{
    if (!m_running)
        return;
    // Only notes the wish and passes it on. The outcome is decided in onFinished(), once the tool
    // has ended.
    m_stopped = true;
    m_runner->stop();
}

void DeviceConfigurationRead::onLine(const QString &line)
{
    // Bank 1 is the first half of the way, bank 2 the second.
    static const QRegularExpression percent(QStringLiteral("^(\\d+)%$"));
    if (line.startsWith(QLatin1String("BANK 1: Read"))) {
        m_phase = Phase::GeneralParameters;
        emit progress(0, m_phase);
    } else if (line.startsWith(QLatin1String("BANK 2: Read"))) {
        m_phase = Phase::Lists;
        emit progress(50, m_phase);
    } else if (const QRegularExpressionMatch match = percent.match(line); match.hasMatch()) {
        // Each bank counts to 100 by itself and fills half of the bar. "37%" gives 18 by integer
        // division, shown as 18 for bank 1 and as 50 + 18 = 68 for bank 2.
        const int done = match.captured(1).toInt() / 2;
        emit progress(m_phase == Phase::Lists ? 50 + done : done, m_phase);
    }
}

void DeviceConfigurationRead::onFinished(int exitCode, const QString &errorOutput, const QString &failure)
{
    if (!m_running)
        return;
    // Both conditions are needed: exit code 1 without a request to stop is a failure, and a tool
    // that still ended with 0 after the request has its image used.
    if (m_stopped && exitCode == CancelledExitCode) {
        finish(Outcome::Cancelled, QString());
        return;
    }
    if (exitCode != 0) {
        // The tool's own error text comes first, then the runner's description, and the bare exit
        // code only when both are empty.
        const QString reason = !errorOutput.isEmpty() ? errorOutput : failure;
        finish(Outcome::ReadFailed,
               reason.isEmpty() ? QStringLiteral("ser-update ended with %1").arg(exitCode) : reason);
        return;
    }
    m_phase = Phase::Writing;
    emit progress(100, m_phase);
    const ImageSource::Image image = ImageSource::readImageFolder(m_scratch->path());
    if (!image.ok()) {
        finish(Outcome::ReadFailed, image.error);
        return;
    }
    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    // The image was read but does not decompose into a configuration, which is told apart from a
    // failed read; all refusals are passed on, one a line.
    if (!result.configuration) {
        finish(Outcome::NotAConfiguration, result.refusals.join(u'\n'));
        return;
    }
    const QString error = ConfigurationFiles::write(m_folder, *result.configuration, true);
    if (!error.isEmpty()) {
        finish(Outcome::ReadFailed, error);
        return;
    }
    finish(Outcome::Read, QString(), result.approximations + result.warnings);
}

void DeviceConfigurationRead::finish(Outcome outcome, const QString &reason,
                                     const QStringList &approximations)
{
    // Cleared before the signal, so a receiver that asks isRunning() gets false and a further
    // onFinished() is ignored.
    m_running = false;
    m_scratch.reset();
    emit finished(outcome, reason, approximations);
}
