# Precompiled Qt headers, built twice per build and shared by every C++ target (REUSE_FROM).
#
# GCC takes a precompiled header only where every macro it was built with is defined the same
# way. Hence two: gw_pch_core (Qt Core) for targets without widgets, and gw_pch_widgets (Qt Core,
# Gui and Widgets, with QT_GUI_LIB and QT_WIDGETS_LIB) for targets that use Qt Widgets. Both
# carry gw_flags. QtTest stays out: Qt defines QT_TESTCASE_BUILDDIR differently in every folder.
# CMake adds -Winvalid-pch, so a header that does not fit shows as a warning in the build.

set(GW_PCH_CORE_HEADERS <QtCore/QtCore>)
set(GW_PCH_WIDGETS_HEADERS
    <QtCore/QtCore>
    <QtGui/QColor> <QtGui/QDesktopServices> <QtGui/QGuiApplication> <QtGui/QIcon> <QtGui/QImage>
    <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPainterPath> <QtGui/QPixmap>
    <QtGui/QScreen> <QtGui/QWindow>
    <QtWidgets/QAbstractButton> <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
    <QtWidgets/QDialog> <QtWidgets/QFrame> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QListWidget> <QtWidgets/QMainWindow>
    <QtWidgets/QMessageBox> <QtWidgets/QProgressBar> <QtWidgets/QPushButton>
    <QtWidgets/QStyledItemDelegate> <QtWidgets/QTabWidget> <QtWidgets/QTableView>
    <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)

# ccache caches compilations that use a precompiled header only with this flag (and the
# sloppiness pch_defines,time_macros in its configuration); GCC ignores it otherwise.
target_compile_options(gw_flags INTERFACE -fpch-preprocess)

set(GW_PCH_ANCHOR ${CMAKE_BINARY_DIR}/gw_pch_anchor.cpp)
file(CONFIGURE OUTPUT ${GW_PCH_ANCHOR} CONTENT "// Compiles nothing; its target builds the precompiled header.\n")
add_library(gw_pch_core OBJECT ${GW_PCH_ANCHOR})
target_link_libraries(gw_pch_core PRIVATE gw_flags Qt6::Core)
target_precompile_headers(gw_pch_core PRIVATE ${GW_PCH_CORE_HEADERS})
add_library(gw_pch_widgets OBJECT ${GW_PCH_ANCHOR})
target_link_libraries(gw_pch_widgets PRIVATE gw_flags Qt6::Widgets)
target_precompile_headers(gw_pch_widgets PRIVATE ${GW_PCH_WIDGETS_HEADERS})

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

# Gives every C++ target that builds on gw_flags the precompiled header that fits it.
function(gw_share_precompiled_headers)
    _gw_targets_under(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(target MATCHES "^gw_pch_" OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        _gw_usage_closure(${target} uses)
        if(NOT sources OR NOT gw_flags IN_LIST uses)
            continue()
        endif()
        if(Qt6::Widgets IN_LIST uses)
            target_precompile_headers(${target} REUSE_FROM gw_pch_widgets)
        else()
            target_precompile_headers(${target} REUSE_FROM gw_pch_core)
        endif()
    endforeach()
endfunction()
