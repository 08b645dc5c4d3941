# QtTest for the tests, without the folder-specific QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR
# that Qt6::Test defines (they serve QFINDTESTDATA, which no test uses): with the same macros in
# every folder, all tests share one precompiled QtTest (cmake/GwPrecompiled.cmake). Qt Network
# comes with it for the same reason: QtTest's headers change with QT_NETWORK_LIB.
add_library(gw_qttest INTERFACE)
target_link_libraries(gw_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core Qt6::Network)
target_include_directories(gw_qttest SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_include_directories(gw_qttest INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(gw_qttest INTERFACE QT_TESTLIB_LIB)

# Test code is built for a quick build: -Og and line tables (enough for a backtrace) instead of
# -O2 and full debug information. The libraries under test keep the build type's flags.
set(GW_TEST_COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo,Debug>:-Og;-g1>")

# gw_add_test(NAME name SOURCES tst_name.cpp [helper.cpp ...] LIBS lib ...
#             [DEFINITIONS macro=value ...] [INCLUDES folder ...] [DEPENDS target ...]
#             [GUI] [TIMEOUT seconds] [LINUX_ONLY reason])
#
# One ctest entry per test class, but one executable per folder: a program per test class cost
# more build time (moc step, moc source, link) than compiling the class itself. The folder's
# executable, build/tests/<folder path>, runs the test class named by its first argument and
# passes the rest to QtTest:
#
#     build/tests/tests_configurator_shell tst_about -v2
#
# The first source holds the test class; its QTEST_MAIN comes after #include "TestEntry.h", which
# turns that main() into the entry the folder's main() calls. DEFINITIONS apply to that source
# only; INCLUDES, LIBS and DEPENDS to the folder's executable. Helper sources are compiled once per
# folder, however many tests list them. GUI tests, like all others, run on the offscreen platform.
#
# The Windows build (cmake/toolchains/windows-mingw64.cmake) runs the tests under Wine. A test
# that needs what only Linux has (a simulator's pseudo-terminal, FIFOs, signals, write limits) is
# left out there with its reason: LINUX_ONLY, a simulator among DEPENDS (a program named *-sim the
# Windows build does not make), or a helper library of
# GW_LINUX_ONLY_TEST_LIBS among LIBS. The reasons are listed in <build>/windows-skipped-tests.txt
# for ./test.sh --windows.
set(GW_LINUX_ONLY_TEST_LIBS
    "gw_slave_sim_process|runs modbus-slave-sim on a pseudo-terminal"
    "gw_bootloader_sim|tests the boot loader simulator, a Linux program")
if(WIN32)
    file(WRITE ${CMAKE_BINARY_DIR}/windows-skipped-tests.txt "")
    # Where Wine finds the DLLs of Qt and of MinGW's run-time, as Windows paths on drive Z:.
    set(GW_WINE_PATH)
    foreach(folder ${GW_QT_MINGW}/bin /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
        string(REPLACE "/" "\\" folder "Z:${folder}")
        list(APPEND GW_WINE_PATH "${folder}")
    endforeach()
    string(REPLACE ";" "\\;" GW_WINE_PATH "${GW_WINE_PATH}")
endif()

function(_gw_windows_skip_reason out)
    cmake_parse_arguments(T "" "LINUX_ONLY" "LIBS;DEPENDS" ${ARGN})
    set(reason "${T_LINUX_ONLY}")
    # The simulators are Linux programs: a test that needs one (a target the Windows build does
    # not make) runs on Linux only.
    foreach(program IN LISTS T_DEPENDS)
        if(NOT reason AND NOT TARGET ${program} AND program MATCHES "-sim$")
            set(reason "runs ${program} on a pseudo-terminal (the Windows end-to-end run covers it)")
        endif()
    endforeach()
    foreach(entry IN LISTS GW_LINUX_ONLY_TEST_LIBS)
        string(REGEX REPLACE "\\|.*" "" library "${entry}")
        string(REGEX REPLACE "^[^|]*\\|" "" why "${entry}")
        if(NOT reason AND library IN_LIST T_LIBS)
            set(reason "${why}")
        endif()
    endforeach()
    set(${out} "${reason}" PARENT_SCOPE)
endfunction()

function(gw_add_test)
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT;LINUX_ONLY" "SOURCES;LIBS;DEFINITIONS;INCLUDES;DEPENDS" ${ARGN})
    if(WIN32)
        _gw_windows_skip_reason(reason LINUX_ONLY "${T_LINUX_ONLY}" LIBS ${T_LIBS} DEPENDS ${T_DEPENDS})
        if(reason)
            file(APPEND ${CMAKE_BINARY_DIR}/windows-skipped-tests.txt "${T_NAME}: ${reason}\n")
            return()
        endif()
    endif()
    list(POP_FRONT T_SOURCES test_source)
    get_filename_component(test_source ${test_source} ABSOLUTE)
    set_property(SOURCE ${test_source} APPEND PROPERTY COMPILE_DEFINITIONS
        GW_TEST_ENTRY=gw_test_main_${T_NAME} ${T_DEFINITIONS})

    set(helpers)
    foreach(source IN LISTS T_SOURCES)
        get_filename_component(source ${source} ABSOLUTE)
        list(APPEND helpers ${source})
    endforeach()
    get_property(scheduled DIRECTORY PROPERTY GW_TESTS SET)
    if(NOT scheduled)
        cmake_language(DEFER CALL _gw_add_test_executable)
    endif()
    set_property(DIRECTORY APPEND PROPERTY GW_TESTS ${T_NAME})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_CLASS_SOURCES ${test_source})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_SOURCES ${test_source} ${helpers})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_LIBS ${T_LIBS})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_INCLUDES ${T_INCLUDES})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_DEPENDS ${T_DEPENDS})

    _gw_test_executable_name(executable)
    add_test(NAME ${T_NAME} COMMAND ${executable} ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(WIN32)
        # Wine hands a program no QT_ variable but one named WINEQT_...; QtTest prints only with
        # QT_FORCE_STDERR_LOGGING; the offscreen platform needs a font folder; Qt's and MinGW's DLLs
        # come through WINEPATH; drive Z: is the Linux root.
        set(environment
            "WINEDEBUG=-all" "WINEQT_QPA_PLATFORM=offscreen" "WINEQT_FORCE_STDERR_LOGGING=1"
            "WINEQT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\truetype\\dejavu" "WINEPATH=${GW_WINE_PATH}"
            "GW_BIN_DIR=Z:${CMAKE_BINARY_DIR}/bin")
    else()
        set(environment "QT_QPA_PLATFORM=offscreen" "GW_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

function(_gw_test_executable_name out)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" folder "${folder}")
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Runs at the end of each folder that added tests: the folder's executable and its main().
function(_gw_add_test_executable)
    _gw_test_executable_name(executable)
    foreach(part TESTS TEST_CLASS_SOURCES TEST_SOURCES TEST_LIBS TEST_INCLUDES TEST_DEPENDS)
        get_property(${part} DIRECTORY PROPERTY GW_${part})
        list(REMOVE_DUPLICATES ${part})
    endforeach()

    set(GW_TEST_DECLARATIONS)
    set(GW_TEST_ENTRIES)
    foreach(test IN LISTS TESTS)
        string(APPEND GW_TEST_DECLARATIONS "int gw_test_main_${test}(int argc, char *argv[]);\n")
        string(APPEND GW_TEST_ENTRIES "    {\"${test}\", gw_test_main_${test}},\n")
    endforeach()
    set(driver ${CMAKE_CURRENT_BINARY_DIR}/${executable}_main.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/GwTestMain.cpp.in ${driver} @ONLY)

    # The test classes' moc files, made without include folders: a test class declares its test
    # functions as private slots, which moc reads without any header, while following the
    # includes into Qt's headers cost moc about two seconds per class.
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${executable}_moc)
    set(moc_files)
    foreach(source IN LISTS TEST_CLASS_SOURCES)
        get_filename_component(base ${source} NAME_WE)
        # Ninja creates an output's folder by itself, make does not.
        add_custom_command(OUTPUT ${moc_dir}/${base}.moc
            COMMAND ${CMAKE_COMMAND} -E make_directory ${moc_dir}
            COMMAND Qt6::moc ${source} -o ${moc_dir}/${base}.moc
            DEPENDS ${source} Qt6::moc
            COMMENT "Moc for test class ${base}" VERBATIM)
        set_source_files_properties(${source} PROPERTIES SKIP_AUTOMOC ON)
        list(APPEND moc_files ${moc_dir}/${base}.moc)
    endforeach()

    add_executable(${executable} ${driver} ${TEST_SOURCES} ${moc_files})
    set_target_properties(${executable} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${executable} PRIVATE gw_flags gw_qttest ${TEST_LIBS})
    target_include_directories(${executable} PRIVATE ${moc_dir} ${TEST_INCLUDES})
    target_compile_options(${executable} PRIVATE "${GW_TEST_COMPILE_OPTIONS}")
    if(TEST_DEPENDS)
        add_dependencies(${executable} ${TEST_DEPENDS})
    endif()
    set_property(TARGET ${executable} PROPERTY GW_TEST_EXECUTABLE ON)
endfunction()
