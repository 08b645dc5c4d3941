# Cross-builds the Windows programs with Debian's MinGW-w64 (POSIX threads compilers) against the
# Qt for Windows in GW_QT_MINGW (a folder holding bin/, lib/, plugins/ of that Qt, its paths
# rewritten to where it lies; scripts/windows/build.sh prepares one). Debian's own Qt 6 of the same
# version supplies moc, rcc and uic.
#
#   cmake -S . -B build-windows -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-mingw64.cmake -DGW_QT_MINGW=/path/to/qt6-mingw
#
# The test programs run through Wine (CMAKE_CROSSCOMPILING_EMULATOR), with Qt's and MinGW's DLLs
# found through WINEPATH (tests/CMakeLists.txt gives each test the environment).

if(NOT GW_QT_MINGW AND DEFINED ENV{GW_QT_MINGW})
    set(GW_QT_MINGW "$ENV{GW_QT_MINGW}")
endif()
if(NOT GW_QT_MINGW OR NOT EXISTS "${GW_QT_MINGW}/lib/cmake/Qt6/qt.toolchain.cmake")
    message(FATAL_ERROR "GW_QT_MINGW must name the Qt for Windows folder (the one holding "
        "lib/cmake/Qt6/qt.toolchain.cmake); scripts/windows/build.sh unpacks one.")
endif()
# try_compile projects see the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GW_QT_MINGW)

set(QT_HOST_PATH /usr CACHE PATH "Debian's Qt, whose moc, rcc and uic the cross build runs")
# Qt's own toolchain file loads the MinGW one it was built with (compilers, windres, sysroot).
include("${GW_QT_MINGW}/lib/cmake/Qt6/qt.toolchain.cmake")

find_program(GW_WINE wine)
if(GW_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GW_WINE}")
endif()
