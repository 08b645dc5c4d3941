#!/usr/bin/env bash
# The installer under Wine: a silent installation per machine and one per user; the installed
# configurator answers --version and, started, seeds its data folder %APPDATA%\Gatewright
# (nothing beside the programs); the silent uninstallation removes the programs, the Start menu
# entries and the uninstall entry, and leaves the user's data folder as it was.
#
# Usage: scripts/windows/installer-test.sh    (after scripts/windows/build.sh)
# Environment: WINEPREFIX (default build-windows/wine, made on first use).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
fi
version=$(sed -n 's/^project(Gatewright VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$PWD/dist/Gatewright-$version-setup.exe
[ -f "$setup" ] || { echo "No $setup: run scripts/windows/build.sh first" >&2; exit 1; }
source scripts/windows/wine-prefix.sh

drive_c=$WINEPREFIX/drive_c
user_folder() { echo "$drive_c/users/$(id -un)/$1"; }
appdata=$(user_folder AppData/Roaming)/Gatewright


# Installs with the given options, checks the installed copy, uninstalls. $1: the folder the
# installation lands in (Linux path), $2: its Windows form.
install_and_remove() {
    local folder=$1 windows=$2
    shift 2
    rm -rf "$folder" "$appdata"
    wine "$setup" /S "$@" && wineserver -w || return 1
    [ -f "$folder/Gatewright_CAN_ModbusMaster.exe" ] && [ -f "$folder/Uninstall.exe" ] &&
        [ -f "$folder/LANGUAGE/English.lng" ] && [ -f "$folder/platforms/qwindows.dll" ] ||
        { echo "the installed folder $folder is incomplete" >&2; return 1; }
    local shown
    shown=$(wine "$windows\\Gatewright_CAN_ModbusMaster.exe" --version | tr -d '\r')
    [ "$shown" = "Gatewright_CAN_ModbusMaster (Gatewright) $version" ] ||
        { echo "--version said: $shown" >&2; return 1; }

    # Started once (offscreen, ended after a few seconds), it seeds the user's data folder.
    timeout 15 wine "$windows\\Gatewright_CAN_ModbusMaster.exe" >/dev/null 2>&1 || true
    wineserver -k || true
    [ -f "$appdata/LANGUAGE/English.lng" ] && [ -f "$appdata/MASTER/sim40723.sim" ] ||
        { echo "no data folder seeded at $appdata" >&2; return 1; }
    [ ! -e "$folder/PROJECTS" ] && [ ! -e "$folder/Gatewright.xml" ] ||
        { echo "the installed copy wrote beside its programs" >&2; return 1; }

    mkdir -p "$appdata/PROJECTS/Plant"
    echo "<General_Parameter/>" >"$appdata/PROJECTS/Plant/ParGen.xml"
    wine "$windows\\Uninstall.exe" /S && wineserver -w || return 1
    # The uninstaller runs from a copy in the temporary folder and may still be ending.
    local waited=0
    while [ -e "$folder/Uninstall.exe" ] && [ $waited -lt 50 ]; do
        sleep 0.2
        waited=$((waited + 1))
    done
    [ ! -e "$folder" ] || { echo "left after uninstalling: $(find "$folder" | head -5)" >&2; return 1; }
    [ -f "$appdata/PROJECTS/Plant/ParGen.xml" ] && [ -f "$appdata/LANGUAGE/English.lng" ] ||
        { echo "the uninstaller touched the user's data folder" >&2; return 1; }
    ! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright' >/dev/null 2>&1 &&
        ! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright' >/dev/null 2>&1 ||
        { echo "the uninstall entry is left" >&2; return 1; }
}

# Wine's user is an administrator: a plain silent installation goes to Program Files.
check "silent installation per machine, data folder, silent removal" \
    install_and_remove "$drive_c/Program Files/Gatewright" 'C:\Program Files\Gatewright'
check "silent installation per user (/CurrentUser), data folder, silent removal" \
    install_and_remove "$(user_folder AppData/Local)/Programs/Gatewright" \
    "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Gatewright" /CurrentUser

echo "Installer under Wine: $passed passed, $failed failed"
[ $failed -eq 0 ]
