# Every program, with the one-line description of its manual page (and, on Windows, of its version
# resource). The simulators are Linux programs only.
set(GW_PROGRAM_DESCRIPTIONS
    "Gatewright_CAN_ModbusMaster|configurator of the CAN / Modbus master converter"
    "SER_40723_Update|write firmware and configuration into the converter's boot loader"
    "ser-update|write firmware and configuration into the converter from the command line"
    "gatewright-image|compose and show the converter's configuration image"
    "gatewright-bus|watch the CAN bus, try and monitor the Modbus line of the converter against its configuration"
    "bootloader-sim|simulate the converter's boot loader on a pseudo-terminal"
    "modbus-slave-sim|simulate Modbus RTU slaves on a pseudo-terminal"
    "modbus-line-sim|join pseudo-terminals and ports into one simulated RS-485 line")
set(GW_PROGRAMS)
foreach(entry IN LISTS GW_PROGRAM_DESCRIPTIONS)
    string(REGEX REPLACE "\\|.*" "" program "${entry}")
    list(APPEND GW_PROGRAMS ${program})
endforeach()
