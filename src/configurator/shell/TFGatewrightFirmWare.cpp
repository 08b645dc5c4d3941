#include "TFGatewrightFirmWare.h"

#include "ConfiguratorState.h"

TFGatewrightFirmWare::TFGatewrightFirmWare(ConfiguratorState &state, QWidget *parent)
    : QMainWindow(parent), state(state)
{
    setWindowTitle(QStringLiteral("Corvanta - Configurator RE40723 - CAN / Modbus Master "));
}
