#pragma once

#include "CobTableWindow.h"

// The COB Setting editor: CAN frames bound to Modbus write requests, kept in COB_Setting.xml.
class TFCOB_Setting_723 : public CobTableWindow {
    Q_OBJECT
public:
    TFCOB_Setting_723(ConfiguratorState &state, QWidget *parent = nullptr);
};
