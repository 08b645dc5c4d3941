#pragma once

#include "ShellFixture.h"

#include <QCanBusFrame>

class QWidget;

class TFWatch;

// The program folder of ShellFixture with the configuration "Plant" (0x181 read every 100 ms,
// "Tank"; 0x201 written, "Valve") open in the main window, for the watch window's tests. Message
// boxes and file dialogs are scripted while the fixture lives.
class WatchWindowFixture : public ShellFixture {
public:
    WatchWindowFixture();
    ~WatchWindowFixture();
    // Starts the main window and returns its watch window with the plan loaded.
    TFWatch &openWatch();
};

// Clicks the named button of a window, which must be there and enabled (a test fails otherwise).
void click(QWidget *window, const char *name);
// A frame of two bytes 01 01 with the time stamp.
QCanBusFrame frameAt(quint32 id, qint64 timeUs);
