#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// Runs one of the project's command-line tools with an argument list (no shell) and hands over
// its standard output line by line. A test puts a runner of its own in its place.
class ToolRunner : public QObject {
    Q_OBJECT
public:
    explicit ToolRunner(QObject *parent = nullptr);
    ~ToolRunner() override;

    virtual void start(const QString &program, const QStringList &arguments);
    // Asks the tool to stop (it ends cleanly on SIGTERM); finished() follows.
    virtual void stop();

signals:
    void outputLine(const QString &line);
    // exitCode of the tool, what it wrote to its standard error, and, when it could not be
    // started or crashed, why (exitCode is then -1).
    void finished(int exitCode, const QString &errorOutput, const QString &failure);

private:
    void readOutput();
    void ended();

    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
};
