#pragma once

#include <QStringList>

class QTextStream;

// The command line of gatewright-image: compose a configuration's image, or show an image.
class ImageTool {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    ImageTool(QTextStream &out, QTextStream &err);
    // Runs one command; arguments exclude the program name. Returns the exit code.
    int run(const QStringList &arguments);

private:
    int compose(const QStringList &paths);
    int dump(const QStringList &paths, bool json);
    int usageError(const QString &message);
    int failure(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
