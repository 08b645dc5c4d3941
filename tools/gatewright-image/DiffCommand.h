#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image diff [--json] A B: how two configurations or images differ.
class DiffCommand {
public:
    static const char *help();

    DiffCommand(QTextStream &out, QTextStream &err);
    // The arguments after the command's name. Returns 0 when A and B give the same image, 1 when
    // they differ, 2 on a usage error or when either cannot be read or composed.
    int run(const QStringList &arguments);

private:
    int trouble(const QString &message, bool usage);

    QTextStream &m_out;
    QTextStream &m_err;
};
