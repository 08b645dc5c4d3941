# Precompiled Qt headers, shared by every C++ target of the project (REUSE_FROM).
#
# GCC takes a precompiled header only where every macro it was built with is defined the same
# way, and where no other macro the headers test is defined. Qt Core, Gui and Widgets headers test
# none of the QT_<MODULE>_LIB macros, QtTest's test those of Gui, Widgets and Network. So there
# are four: Qt headers for targets without widgets, with widgets (built with Qt Core's macros
# only, so that it fits every target that uses Gui or Widgets), and the same two with QtTest for
# the test programs (built with the macros of their modules). CMake adds -Winvalid-pch, so a
# header that does not fit shows as a warning in the build.
#
# The headers are the ones most of the sources include, not whole modules: a precompiled header
# costs every source that uses it the time to load it.

set(GW_PCH_HEADERS_CORE
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
    <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer> <QProcess>
    <QRegularExpression> <QString> <QStringList> <QTemporaryDir> <QTextStream> <QTimer> <QUrl>
    <QtEndian>)
set(GW_PCH_HEADERS_GUI
    <QColor> <QFont> <QIcon> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap> <QScreen>)
set(GW_PCH_HEADERS_WIDGETS
    <QAbstractButton> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QHBoxLayout>
    <QHeaderView> <QLabel> <QLineEdit> <QMainWindow> <QMessageBox> <QProgressBar> <QPushButton>
    <QTableView> <QVBoxLayout> <QWidget>)
set(GW_PCH_HEADERS_TEST <QtTest>)

# ccache caches compilations that use a precompiled header only with this flag and the
# sloppiness pch_defines,time_macros (set where ccache becomes the compiler launcher).
target_compile_options(gw_flags INTERFACE -fpch-preprocess)

# Every project target below dir, recursively.
function(_gw_targets_under dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _gw_targets_under(${subdir} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The libraries whose usage requirements (definitions, include folders) reach target's sources.
function(_gw_usage_closure target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(seen)
    while(queue)
        list(POP_FRONT queue item)
        if(NOT item OR item MATCHES "^\\$<LINK_ONLY:" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(TARGET ${item} AND NOT item MATCHES "^Qt6::")
            get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
            if(next)
                list(APPEND queue ${next})
            endif()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The precompiled header for key (core, widgets, core_test or widgets_test), made the first time a
# target asks for it.
function(_gw_precompiled_header_target key out)
    set(target gw_pch_${key})
    if(NOT TARGET ${target})
        set(anchor ${CMAKE_BINARY_DIR}/gw_pch_anchor.cpp)
        if(NOT EXISTS ${anchor})
            file(WRITE ${anchor} "// Compiles nothing; its target builds the precompiled header.\n")
        endif()
        add_library(${target} OBJECT ${anchor})
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        set(headers ${GW_PCH_HEADERS_CORE})
        if(key MATCHES "^widgets")
            list(APPEND headers ${GW_PCH_HEADERS_GUI} ${GW_PCH_HEADERS_WIDGETS})
        endif()
        if(key MATCHES "_test$")
            # The test programs' macros and compile options (cmake/GwTesting.cmake).
            list(APPEND headers ${GW_PCH_HEADERS_TEST})
            set(libs gw_qttest)
            if(key MATCHES "^widgets")
                list(APPEND libs Qt6::Widgets)
            endif()
            target_compile_options(${target} PRIVATE "${GW_TEST_COMPILE_OPTIONS}")
        else()
            set(libs Qt6::Core)
            if(key MATCHES "^widgets")
                target_include_directories(${target} SYSTEM PRIVATE
                    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
                    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>)
            endif()
        endif()
        target_link_libraries(${target} PRIVATE gw_flags ${libs})
        target_precompile_headers(${target} PRIVATE ${headers})
    endif()
    set(${out} ${target} PARENT_SCOPE)
endfunction()

# Gives every C++ target that builds on gw_flags the precompiled header that fits its Qt modules.
function(gw_share_precompiled_headers)
    _gw_targets_under(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        _gw_usage_closure(${target} uses)
        # A Windows window program's sources see QT_NEEDS_QMAIN (Qt's WinMain), which no shared
        # header is built with; such a program holds only its main().
        get_target_property(window_program ${target} WIN32_EXECUTABLE)
        if(NOT sources OR NOT gw_flags IN_LIST uses OR window_program)
            continue()
        endif()
        set(widgets OFF)
        if(Qt6::Gui IN_LIST uses OR Qt6::Widgets IN_LIST uses)
            set(widgets ON)
        endif()
        get_target_property(test_program ${target} GW_TEST_EXECUTABLE)
        if(test_program)
            # QtTest's headers tell Gui from Widgets: a test folder with Gui but no Widgets
            # builds without a precompiled header.
            if(Qt6::Widgets IN_LIST uses)
                set(key widgets_test)
            elseif(widgets)
                continue()
            else()
                set(key core_test)
            endif()
            # The generated main() and the (mostly empty) moc source gain nothing from it.
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(
                ${binary_dir}/${target}_main.cpp ${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        elseif(widgets)
            set(key widgets)
        else()
            set(key core)
        endif()
        _gw_precompiled_header_target(${key} pch)
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
endfunction()
