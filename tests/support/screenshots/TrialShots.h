#pragma once

#include <QPixmap>

class ShellFixture;

// The trial window after a trial against modbus-slave-sim, and its picture of one cycle.
QPixmap trialWindow(ShellFixture &fixture);
QPixmap trialCycle(ShellFixture &fixture);
QPixmap trialFindSlaves(ShellFixture &fixture);
QPixmap trialSendRequest(ShellFixture &fixture);
