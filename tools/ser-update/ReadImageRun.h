#pragma once

#include "SerUpdateOptions.h"

class QCoreApplication;

// ser-update PORT --read-image DIR: reads the configuration image out of the device and reports
// on the terminal.
class ReadImageRun {
public:
    explicit ReadImageRun(const SerUpdateOptions &options) : m_options(options) {}

    // Runs the read in the application's event loop; returns the exit code.
    int exec(QCoreApplication &app);

private:
    const SerUpdateOptions &m_options;
};
