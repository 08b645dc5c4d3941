# gw_add_test(NAME name SOURCES tst_name.cpp [helper.cpp ...] LIBS lib ... [GUI] [TIMEOUT seconds])
#
# One ctest entry per test class, but one executable per folder: linking a program for every
# test class cost more build time than compiling the classes. The folder's executable,
# tests_<folder path>, runs the test class named by its first argument and passes the rest to
# QtTest:
#
#     build/tests/tests_configurator_shell tst_about -v2
#
# The first source holds the test class and its QTEST_MAIN; that main() is renamed so that
# several link into one program. The target NAME is an object library of this source, so
# target_compile_definitions(NAME ...) and add_dependencies(NAME ...) apply to it as before.
# Helper sources are compiled once per folder, however many tests of the folder list them.
function(gw_add_test)
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    list(POP_FRONT T_SOURCES test_source)
    add_library(${T_NAME} OBJECT ${test_source})
    target_link_libraries(${T_NAME} PUBLIC gw_flags Qt6::Test ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE main=gw_test_main_${T_NAME})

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
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_HELPERS ${helpers})
    set_property(DIRECTORY APPEND PROPERTY GW_TEST_LIBS ${T_LIBS})

    _gw_test_executable_name(executable)
    add_test(NAME ${T_NAME} COMMAND ${executable} ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GW_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

function(_gw_test_executable_name out)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" folder "${folder}")
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Runs at the end of each folder that added tests: the folder's executable and its main().
function(_gw_add_test_executable)
    _gw_test_executable_name(executable)
    get_property(tests DIRECTORY PROPERTY GW_TESTS)
    get_property(helpers DIRECTORY PROPERTY GW_TEST_HELPERS)
    get_property(libs DIRECTORY PROPERTY GW_TEST_LIBS)
    list(REMOVE_DUPLICATES helpers)
    list(REMOVE_DUPLICATES libs)

    set(GW_TEST_DECLARATIONS)
    set(GW_TEST_ENTRIES)
    foreach(test IN LISTS tests)
        string(APPEND GW_TEST_DECLARATIONS "int gw_test_main_${test}(int argc, char *argv[]);\n")
        string(APPEND GW_TEST_ENTRIES "    {\"${test}\", gw_test_main_${test}},\n")
    endforeach()
    set(driver ${CMAKE_CURRENT_BINARY_DIR}/${executable}_main.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/GwTestMain.cpp.in ${driver} @ONLY)

    add_executable(${executable} ${driver} ${helpers})
    set_target_properties(${executable} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${executable} PRIVATE gw_flags Qt6::Test ${libs} ${tests})
endfunction()
