#pragma once

#include <QString>
#include <QStringList>

// Runs one of the built command-line tools (from GW_BIN_DIR) to its end, for the tools' tests.
class ToolProcess {
public:
    struct Run {
        int exitCode = -1; // -1 when it did not end normally in time
        QString out;
        QString err;
    };

    static QString path(const QString &tool);
    static Run run(const QString &tool, const QStringList &arguments, int timeoutMs = 60000);
};
