#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image decompose IMAGE_DIR OUT_DIR [--force] [--lenient]: writes the configuration
// that an image composes from.
class DecomposeCommand {
public:
    static const char *help();

    DecomposeCommand(QTextStream &out, QTextStream &err);
    // The arguments after the command's name. Returns the exit code.
    int run(const QStringList &arguments);

private:
    int usageError(const QString &message);
    int failure(const QString &message, const QStringList &details = {});

    QTextStream &m_out;
    QTextStream &m_err;
};
