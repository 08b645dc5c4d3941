#pragma once

#include <QPixmap>

class ShellFixture;

// The monitor window after listening to a simulated line on which the trial's cyclic polling
// leaves one row out and modbus-slave-sim refuses one request.
QPixmap monitorWindow(ShellFixture &fixture);
