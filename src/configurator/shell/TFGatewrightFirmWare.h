#pragma once

#include <QMainWindow>

class ConfiguratorState;

// The configurator's main window: the numbered steps, the status lines and the start-up work.
class TFGatewrightFirmWare : public QMainWindow {
    Q_OBJECT
public:
    explicit TFGatewrightFirmWare(ConfiguratorState &state, QWidget *parent = nullptr);

private:
    ConfiguratorState &state;
};
