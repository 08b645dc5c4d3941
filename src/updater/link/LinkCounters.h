#pragma once

#include <QtGlobal>

// Totals of the link's traffic since it started.
struct LinkCounters {
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    qint64 retries = 0; // exchanges repeated after a failure
};
