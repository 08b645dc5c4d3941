#pragma once

#include <QByteArray>
#include <QStringList>

// One run of the gatewright-image program of the build (GW_BIN_DIR) with its exit code and output.
struct ToolRun {
    int exitCode = -1;
    bool killed = false;
    QByteArray out;
    QByteArray err;
};

// How the tool is started: the step a test kills it at, a file-size limit that makes writes fail
// as on a full disk.
struct ToolSetup {
    QByteArray killAt;
    qint64 fileSizeLimit = -1;
};

ToolRun runTool(const QStringList &arguments, const ToolSetup &setup = {});
