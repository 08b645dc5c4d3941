#!/usr/bin/env bash
# Cross-builds the Windows programs on Debian with MinGW-w64 and lays out what ships:
#   build-windows/             the CMake build folder (tests too with --tests)
#   build-windows/deploy/      the programs with the Qt and MinGW DLLs and plugins they import,
#                              LANGUAGE/, MASTER/ and the licences: runs as it is (portable)
#   dist/Gatewright-<version>-setup.exe    the NSIS installer
#   dist/Gatewright-<version>-portable.zip the deployed folder, zipped
#
# Usage: scripts/windows/build.sh [--tests] [--no-installer]
#   --tests         also build the test programs (./test.sh --windows runs them under Wine)
#   --no-installer  stop after the deployed folder
#
# The Qt for Windows comes from GW_QT_MINGW (a folder) or from the archive
# ../shared/toolchains/qt-6.4.2-mingw64.tar.xz (GW_QT_MINGW_ARCHIVE), unpacked once into
# GW_QT_CACHE (default ~/.cache/gatewright). GW_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; }
with_tests=OFF
installer=1
for argument in "$@"; do
    case "$argument" in
    --tests) with_tests=ON ;;
    --no-installer) installer=0 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "scripts/windows/build.sh: unknown option $argument" >&2; usage >&2; exit 2 ;;
    esac
done

GW_SETUP_WINDOWS=1 GW_SETUP_NO_BUILD=1 ./scripts/setup.sh

build_dir=$source_dir/build-windows
jobs=${GW_JOBS:-$(nproc)}
mingw_gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_lib=/usr/x86_64-w64-mingw32/lib

# --- The Qt for Windows -------------------------------------------------------------------------
qt_folder() {
    if [ -n "${GW_QT_MINGW:-}" ]; then
        if [ ! -f "$GW_QT_MINGW/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
            echo "GW_QT_MINGW=$GW_QT_MINGW holds no Qt for Windows (lib/cmake/Qt6/qt.toolchain.cmake is missing)" >&2
            return 1
        fi
        echo "$GW_QT_MINGW"
        return
    fi
    local archive=${GW_QT_MINGW_ARCHIVE:-$source_dir/../shared/toolchains/qt-6.4.2-mingw64.tar.xz}
    if [ ! -f "$archive" ]; then
        {
            echo "No Qt for Windows: neither GW_QT_MINGW (a folder) is set nor the archive $archive exists."
            echo "Put ../shared/toolchains/ beside the clone, or set GW_QT_MINGW or GW_QT_MINGW_ARCHIVE."
        } >&2
        return 1
    fi
    local cache=${GW_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gatewright}
    local stamp
    # The stamp changes with the archive and with what this script adds to the unpacked Qt.
    stamp="2 $(stat -c '%s %Y' "$archive") $archive"
    local qt=$cache/qt6-mingw
    if [ ! -f "$cache/qt6-mingw.stamp" ] || [ "$(cat "$cache/qt6-mingw.stamp")" != "$stamp" ]; then
        echo "Unpacking $archive into $cache" >&2
        mkdir -p "$cache"
        rm -rf "$qt" "$cache/qt6-mingw.stamp" "$cache/qt6-mingw.new"
        mkdir "$cache/qt6-mingw.new"
        tar -xJf "$archive" -C "$cache/qt6-mingw.new"
        # The archive was built for /opt/qt6-mingw: these files name that place.
        local file
        for file in "$cache"/qt6-mingw.new/qt6-mingw/lib/cmake/*.toolchain.cmake \
            "$cache"/qt6-mingw.new/qt6-mingw/lib/cmake/Qt6/qt.toolchain.cmake \
            "$cache"/qt6-mingw.new/qt6-mingw/lib/cmake/Qt6BuildInternals/QtBuildInternalsExtra.cmake \
            "$cache"/qt6-mingw.new/qt6-mingw/lib/pkgconfig/*.pc \
            "$cache"/qt6-mingw.new/qt6-mingw/bin/target_qt.conf; do
            [ -f "$file" ] && sed -i "s|/opt/qt6-mingw|$qt|g" "$file"
        done
        # Qt's own translations (Italian buttons of its dialogs) are not in the archive: Debian's,
        # of the same Qt version, fit.
        mkdir -p "$cache/qt6-mingw.new/qt6-mingw/translations"
        cp /usr/share/qt6/translations/qtbase_*.qm "$cache/qt6-mingw.new/qt6-mingw/translations/"
        mv "$cache/qt6-mingw.new/qt6-mingw" "$qt"
        rmdir "$cache/qt6-mingw.new"
        echo "$stamp" >"$cache/qt6-mingw.stamp"
    fi
    echo "$qt"
}
qt=$(qt_folder)

# --- The build ----------------------------------------------------------------------------------
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$source_dir")}
if [ -f "$build_dir/CMakeCache.txt" ] && ! grep -q "^GW_QT_MINGW:.*=$qt\$" "$build_dir/CMakeCache.txt"; then
    rm -rf "$build_dir"
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/windows-mingw64.cmake" -DGW_QT_MINGW="$qt" \
    -DGW_BUILD_TESTS="$with_tests" >/dev/null
programs=(Gatewright_CAN_ModbusMaster SER_40723_Update gatewright-image gatewright-bus ser-update)
if [ "$with_tests" = ON ]; then
    cmake --build "$build_dir" -j"$jobs"
else
    cmake --build "$build_dir" -j"$jobs" --target "${programs[@]}"
fi

# --- The deployed folder ------------------------------------------------------------------------
deploy=$build_dir/deploy
rm -rf "$deploy"
mkdir -p "$deploy"
for program in "${programs[@]}"; do
    cp "$build_dir/bin/$program.exe" "$deploy/"
done
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
    imageformats/qico.dll imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qsvg.dll
    canbus/qtvirtualcanbus.dll canbus/qtpeakcanbus.dll canbus/qtsysteccanbus.dll
    canbus/qttinycanbus.dll canbus/qtvectorcanbus.dll canbus/qtpassthrucanbus.dll
    tls/qschannelbackend.dll tls/qcertonlybackend.dll)
for plugin in "${plugins[@]}"; do
    if [ -f "$qt/plugins/$plugin" ]; then
        mkdir -p "$deploy/$(dirname "$plugin")"
        cp "$qt/plugins/$plugin" "$deploy/$plugin"
    fi
done

# Every DLL the programs and plugins import, followed recursively, from Qt and MinGW; the system's
# own DLLs (KERNEL32, USER32 ...) are Windows'.
dll_source() {
    local name=$1 folder
    for folder in "$qt/bin" "$mingw_gcc" "$mingw_lib"; do
        if [ -f "$folder/$name" ]; then
            echo "$folder/$name"
            return
        fi
    done
}
pending=("$deploy"/*.exe)
while IFS= read -r -d '' plugin; do pending+=("$plugin"); done < <(find "$deploy" -mindepth 2 -name '*.dll' -print0)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -f "$deploy/$dll" ] && continue
        source=$(dll_source "$dll")
        [ -n "$source" ] || continue
        cp "$source" "$deploy/$dll"
        pending+=("$deploy/$dll")
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

cp -r data/LANGUAGE data/MASTER "$deploy/"
find "$deploy/LANGUAGE" "$deploy/MASTER" -name ".git*" -delete
mkdir -p "$deploy/translations"
cp "$qt"/translations/qtbase_*.qm "$deploy/translations/"
mkdir -p "$deploy/licences"
cp packaging/copyright "$deploy/licences/Gatewright.txt"
cp packaging/windows/qt-licence.txt "$deploy/licences/Qt.txt"
cp /usr/share/common-licenses/LGPL-3 "$deploy/licences/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$deploy/licences/GPL-3.txt"
find "$deploy" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
echo "Deployed folder: $deploy ($(du -sh "$deploy" | cut -f1))"

[ "$installer" = 1 ] || exit 0

# --- The installer and the portable zip ---------------------------------------------------------
version=$(sed -n 's/^project(Gatewright VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist
# What the installer puts in place and what its uninstaller removes: the deployed files one by
# one, folders deepest first, so that nothing else in the folder is ever deleted.
files=$build_dir/windows/installer-files.nsh
removals=$build_dir/windows/installer-removals.nsh
: >"$files"
: >"$removals"
while IFS= read -r folder; do
    windows=${folder//\//\\}
    echo "SetOutPath \"\$INSTDIR\\$windows\"" >>"$files"
    find "$deploy/$folder" -maxdepth 1 -type f -printf '%f\n' | sort | while IFS= read -r name; do
        echo "File \"$deploy/$folder/$name\"" >>"$files"
        echo "Delete \"\$INSTDIR\\$windows\\$name\"" >>"$removals"
    done
done < <(cd "$deploy" && find . -mindepth 1 -type d -printf '%P\n' | sort)
echo 'SetOutPath "$INSTDIR"' >>"$files"
find "$deploy" -maxdepth 1 -type f -printf '%f\n' | sort | while IFS= read -r name; do
    echo "File \"$deploy/$name\"" >>"$files"
    echo "Delete \"\$INSTDIR\\$name\"" >>"$removals"
done
(cd "$deploy" && find . -mindepth 1 -type d -printf '%P\n' | sort -r) | while IFS= read -r folder; do
    echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$removals"
done
makensis -V2 -DVERSION="$version" -DDEPLOY="$deploy" -DFILES="$files" -DREMOVALS="$removals" \
    -DICON="$build_dir/windows/gatewright.ico" -DOUTFILE="$source_dir/dist/Gatewright-$version-setup.exe" \
    packaging/windows/installer.nsi
zip=$source_dir/dist/Gatewright-$version-portable.zip
rm -f "$zip"
(cd "$build_dir" && rm -rf "Gatewright-$version" && cp -r deploy "Gatewright-$version" &&
    cmake -E tar cf "$zip" --format=zip "Gatewright-$version" && rm -rf "Gatewright-$version")
echo "Installer: dist/Gatewright-$version-setup.exe"
echo "Portable:  dist/Gatewright-$version-portable.zip"
