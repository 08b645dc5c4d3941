#pragma once

#include <QMetaType>

// How the link's last operation ended.
enum class LinkOutcome {
    None,      // no operation yet
    Running,   // an operation is under way
    Completed, // every exchange of the operation succeeded in the end
    Failed,    // an exchange kept failing (or a single-shot exchange failed), or its file failed
    Cancelled, // cancelled by the caller
    PortLost,  // the serial port failed or was never open
};
Q_DECLARE_METATYPE(LinkOutcome)
