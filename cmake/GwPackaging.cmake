# Installation layout and the Debian package (cpack -G DEB, or scripts/package.sh).
#
#   bin/                                  the two programs and the tools
#   share/gatewright/{LANGUAGE,MASTER}/   read-only copy the configurator seeds the user's data from
#   share/applications/                   menu entries
#   share/icons/hicolor/scalable/apps/    the icon
#   share/man/man1/                       manual pages
#   share/doc/gatewright/                 copyright and changelog
#
# The configurator finds share/gatewright/ as ../share/gatewright from its own folder, so the
# layout is fixed here rather than taken from GNUInstallDirs.

# Installing (and cpack) takes what is built and does not build everything first: the package
# test runs after the build, and scripts/package.sh builds the programs only.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS Gatewright_CAN_ModbusMaster SER_40723_Update gatewright-image ser-update bootloader-sim
                gatewright-bus modbus-slave-sim
        RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/LANGUAGE ${PROJECT_SOURCE_DIR}/data/MASTER
        DESTINATION share/gatewright
        FILES_MATCHING PATTERN "*.lng" PATTERN "*.bmp" PATTERN "*.sim")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/gatewright.desktop
              ${PROJECT_SOURCE_DIR}/packaging/gatewright-updater.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/gatewright.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/gatewright)

# Compressed files of the package are made reproducible: no name, no time stamp (gzip -n).
find_program(GW_GZIP gzip REQUIRED)
set(GW_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

set(GW_CHANGELOG ${GW_PACKAGING_DIR}/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${GW_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${GW_CHANGELOG}.gz
    COMMAND ${GW_GZIP} -9nkf ${GW_CHANGELOG}
    DEPENDS ${GW_CHANGELOG}
    VERBATIM)
set(GW_PACKAGING_OUTPUTS ${GW_CHANGELOG}.gz)
install(FILES ${GW_CHANGELOG}.gz DESTINATION share/doc/gatewright)

# Manual pages: the two windowed programs have written ones; the tools' pages are generated from
# their --help at build time.
set(GW_MAN_PAGES)
foreach(program Gatewright_CAN_ModbusMaster SER_40723_Update)
    set(page ${GW_PACKAGING_DIR}/${program}.1)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${program}.1.in ${page} @ONLY)
    list(APPEND GW_MAN_PAGES ${page})
endforeach()

find_program(GW_HELP2MAN help2man)
if(GW_HELP2MAN)
    set(GW_TOOL_NAMES
        "ser-update|write firmware and configuration into the converter from the command line"
        "gatewright-image|compose and show the converter's configuration image"
        "bootloader-sim|simulate the converter's boot loader on a pseudo-terminal"
        "gatewright-bus|try a converter's configuration on the Modbus line from a PC"
        "modbus-slave-sim|simulate Modbus RTU slaves on a pseudo-terminal")
    foreach(entry IN LISTS GW_TOOL_NAMES)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 tool)
        list(GET entry 1 description)
        set(page ${GW_PACKAGING_DIR}/${tool}.1)
        # help2man runs a wrapper of the tool's name that rewrites the usage lines for it.
        set(GW_TOOL_NAME ${tool})
        set(GW_TOOL_PATH $<TARGET_FILE:${tool}>)
        configure_file(${PROJECT_SOURCE_DIR}/packaging/help-for-man.sh.in
            ${GW_PACKAGING_DIR}/help-for-man/${tool}.in @ONLY)
        set(help ${GW_PACKAGING_DIR}/help-for-man/${tool})
        file(GENERATE OUTPUT ${help} INPUT ${GW_PACKAGING_DIR}/help-for-man/${tool}.in
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                             WORLD_READ WORLD_EXECUTE)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                    ${GW_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
                    --name=${description} --section=1
                    --include=${PROJECT_SOURCE_DIR}/packaging/tools.h2m
                    --output=${page} ${help}
            DEPENDS ${tool} ${help} ${PROJECT_SOURCE_DIR}/packaging/tools.h2m
            COMMENT "Writing the manual page of ${tool}"
            VERBATIM)
        list(APPEND GW_MAN_PAGES ${page})
    endforeach()
else()
    message(STATUS "help2man not found: the tools' manual pages are not built")
endif()

foreach(page IN LISTS GW_MAN_PAGES)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${GW_GZIP} -9nkf ${page}
        DEPENDS ${page}
        VERBATIM)
    list(APPEND GW_PACKAGING_OUTPUTS ${page}.gz)
    install(FILES ${page}.gz DESTINATION share/man/man1)
endforeach()
add_custom_target(gw_packaging_files ALL DEPENDS ${GW_PACKAGING_OUTPUTS})

# The Debian package: gatewright_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gatewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvanta")
set(CPACK_PACKAGE_CONTACT "Gatewright developers <gatewright@corvanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator and updater for a CAN / Modbus master converter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugins (xcb, offscreen) are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY first as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Gatewright_CAN_ModbusMaster edits the configuration of a converter that
links a CAN network to Modbus slave devices on a serial line: communication
parameters and the two tables of CAN frames bound to Modbus read and write
requests. It composes the configuration image and starts SER_40723_Update,
which writes the firmware and the image into the device's boot loader over
a serial port.
.
Command-line tools: gatewright-image (compose and show images), ser-update
(the update without a window) and bootloader-sim (a simulated device).")
include(CPack)
