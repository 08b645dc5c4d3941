#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ToolRunner;

// Reads the configuration out of a device into a configuration folder: runs ser-update
// --read-image into a temporary folder, follows its progress, and turns the image it read into
// the folder's three files. Never blocks: the tool runs as a separate process.
class DeviceConfigurationRead : public QObject {
    Q_OBJECT
public:
    enum class Phase { Opening, GeneralParameters, Lists, Writing };
    enum class Outcome { Read, Cancelled, ReadFailed, NotAConfiguration };

    // The runner is owned by the read.
    explicit DeviceConfigurationRead(std::unique_ptr<ToolRunner> runner, QObject *parent = nullptr);
    ~DeviceConfigurationRead() override;

    // ser-update beside the configurator.
    static QString toolProgram(const QString &Path_Exe);

    void start(const QString &program, const QString &port, const QString &configurationFolder);
    void stop();
    bool isRunning() const { return m_running; }

signals:
    void progress(int percent, DeviceConfigurationRead::Phase phase);
    // reason: the tool's own words on a failure; approximations: values written as the nearest
    // list entry.
    void finished(DeviceConfigurationRead::Outcome outcome, const QString &reason,
                  const QStringList &approximations);

private:
    void onLine(const QString &line);
    void onFinished(int exitCode, const QString &errorOutput, const QString &failure);
    void finish(Outcome outcome, const QString &reason, const QStringList &approximations = {});

    std::unique_ptr<ToolRunner> m_runner;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_folder;
    Phase m_phase = Phase::Opening;
    bool m_running = false;
    bool m_stopped = false;
};
