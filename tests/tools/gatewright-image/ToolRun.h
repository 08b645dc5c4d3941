#pragma once

#include <QByteArray>
#include <QStringList>

// One run of the gatewright-image program of the build (GW_BIN_DIR) with its exit code and output.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments);
