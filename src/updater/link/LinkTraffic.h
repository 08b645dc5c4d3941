#pragma once

#include <QMetaType>

// What the link reports of each exchange for a trace of the line.
enum class LinkTraffic {
    Sent,     // a frame written to the port
    Received, // bytes taken from the port as an answer, or discarded after one
    NoAnswer, // the wait for an answer ended without one
};
Q_DECLARE_METATYPE(LinkTraffic)
