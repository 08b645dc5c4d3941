#pragma once

#include "CobTableWindow.h"

// The COB Request editor: CAN frames bound to Modbus read requests, kept in COB_Request.xml.
class TFCOB_Request_723 : public CobTableWindow {
    Q_OBJECT
public:
    TFCOB_Request_723(ConfiguratorState &state, QWidget *parent = nullptr);
};
