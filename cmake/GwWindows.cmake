# The Windows build: what each program carries in its resources, its icon (the Explorer and the
# task bar show it), its manifest (asInvoker, per-monitor DPI awareness, common controls 6) and
# its version (FileVersion, product name, description). scripts/windows/build.sh lays out the
# folder that runs as it is (build-windows/deploy/) and the installer from it.

include(${CMAKE_CURRENT_LIST_DIR}/GwPrograms.cmake)

# The configurator and the updater are window programs: no console of their own.
set_target_properties(Gatewright_CAN_ModbusMaster SER_40723_Update PROPERTIES WIN32_EXECUTABLE ON)

# The icon, drawn from the same picture as the Linux menu entries.
find_program(GW_RSVG_CONVERT rsvg-convert)
find_program(GW_MAGICK_CONVERT convert)
if(NOT GW_RSVG_CONVERT OR NOT GW_MAGICK_CONVERT)
    message(FATAL_ERROR "The Windows icon needs rsvg-convert (librsvg2-bin) and convert (imagemagick): "
        "GW_SETUP_WINDOWS=1 scripts/setup.sh installs them.")
endif()
set(GW_ICON ${CMAKE_BINARY_DIR}/windows/gatewright.ico)
set(gw_icon_sizes 16 20 24 32 40 48 64 256)
set(gw_icon_commands)
set(gw_icon_pngs)
foreach(size IN LISTS gw_icon_sizes)
    set(png ${CMAKE_BINARY_DIR}/windows/icon-${size}.png)
    list(APPEND gw_icon_commands COMMAND ${GW_RSVG_CONVERT} -w ${size} -h ${size}
        ${PROJECT_SOURCE_DIR}/packaging/gatewright.svg -o ${png})
    list(APPEND gw_icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${GW_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
    ${gw_icon_commands}
    COMMAND ${GW_MAGICK_CONVERT} ${gw_icon_pngs} ${GW_ICON}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/gatewright.svg
    COMMENT "Windows icon from packaging/gatewright.svg" VERBATIM)
add_custom_target(gw_windows_icon DEPENDS ${GW_ICON})

foreach(entry IN LISTS GW_PROGRAM_DESCRIPTIONS)
    string(REGEX REPLACE "\\|.*" "" GW_RC_PROGRAM "${entry}")
    if(NOT TARGET ${GW_RC_PROGRAM})
        continue()
    endif()
    string(REGEX REPLACE "^[^|]*\\|" "" description "${entry}")
    string(SUBSTRING "${description}" 0 1 first)
    string(SUBSTRING "${description}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(GW_RC_DESCRIPTION "${first}${rest}")
    set(GW_RC_ICON ${GW_ICON})
    set(GW_RC_MANIFEST ${CMAKE_BINARY_DIR}/windows/${GW_RC_PROGRAM}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${GW_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_BINARY_DIR}/windows/${GW_RC_PROGRAM}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${GW_ICON};${GW_RC_MANIFEST}")
    target_sources(${GW_RC_PROGRAM} PRIVATE ${rc})
    add_dependencies(${GW_RC_PROGRAM} gw_windows_icon)
endforeach()
