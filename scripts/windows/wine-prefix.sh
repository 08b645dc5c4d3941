# Sourced by the Windows scripts: the Wine prefix of this build (WINEPREFIX, default
# build-windows/wine), made on first use and set to Windows 10; Wine's own messages off; and
# check WHAT COMMAND..., which runs one check and counts it in $passed and $failed.
# Wine hands a Windows program no QT_ variable but one named WINEQT_...
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# A prefix whose making was cut short (no kernel32.dll) is made again.
if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    [ ! -f "$WINEPREFIX/system.reg" ] || rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wine winecfg -v win10 >/dev/null 2>&1 || true
    wineserver -w
fi
export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-offscreen}
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-'Z:\usr\share\fonts\truetype\dejavu'}

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "PASS   $what"
        passed=$((passed + 1))
    else
        echo "FAIL!  $what"
        failed=$((failed + 1))
    fi
}
