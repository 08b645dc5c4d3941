#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a temporary root (as dpkg would
# lay it out under /), checks its files and runs the programs from there.
# Usage: tst_package.sh BUILD_DIR CPACK [hardened|plain]
# A hardened build (Debian's hardening flags: an optimised build, not sanitized) must give a
# package lintian has no error and no warning for; any other build only no error, since lintian
# warns about the missing hardening.
set -euo pipefail
build=$1
cpack=$2
flags=${3:-hardened}

work=$(mktemp -d)
configurator_pid=
cleanup() {
    [ -z "$configurator_pid" ] || kill "$configurator_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cpack -G DEB"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/gatewright_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; }

echo "== control fields"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends Description
[ "$(dpkg-deb -f "$deb" Section)" = electronics ] || fail "section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries the programs link"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "Depends lacks the Qt platform plugins"

echo "== files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/Gatewright_CAN_ModbusMaster usr/bin/SER_40723_Update
    usr/bin/gatewright-image usr/bin/ser-update usr/bin/bootloader-sim
    usr/bin/gatewright-bus usr/bin/modbus-slave-sim usr/bin/modbus-line-sim
    usr/share/gatewright/LANGUAGE/English.lng usr/share/gatewright/LANGUAGE/Italiano.lng
    usr/share/gatewright/LANGUAGE/DefaultFlag.bmp usr/share/gatewright/MASTER/sim40723.sim
    usr/share/applications/gatewright.desktop usr/share/applications/gatewright-updater.desktop
    usr/share/icons/hicolor/scalable/apps/gatewright.svg
    usr/share/man/man1/ser-update.1.gz usr/share/man/man1/gatewright-image.1.gz
    usr/share/man/man1/bootloader-sim.1.gz usr/share/man/man1/Gatewright_CAN_ModbusMaster.1.gz
    usr/share/man/man1/SER_40723_Update.1.gz
    usr/share/man/man1/gatewright-bus.1.gz usr/share/man/man1/modbus-slave-sim.1.gz
    usr/share/man/man1/modbus-line-sim.1.gz
    usr/share/doc/gatewright/copyright usr/share/doc/gatewright/changelog.gz
)
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
for program in Gatewright_CAN_ModbusMaster SER_40723_Update gatewright-image ser-update bootloader-sim \
    gatewright-bus modbus-slave-sim modbus-line-sim; do
    [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
[ ! -e "$root/usr/share/gatewright/LANGUAGE/make_flags.sh" ] || fail "the flag script is shipped"

echo "== menu entries"
desktop() { sed -n "s/^$2=//p" "$root/usr/share/applications/$1.desktop"; }
[ "$(desktop gatewright-updater Exec)" = "SER_40723_Update --service" ] ||
    fail "the updater's menu entry does not start service mode"
# The window class each program's windows carry: the configurator sets its application name,
# the updater keeps its executable's name.
[ "$(desktop gatewright StartupWMClass)" = Gatewright ] || fail "gatewright.desktop: StartupWMClass"
[ "$(desktop gatewright-updater StartupWMClass)" = SER_40723_Update ] ||
    fail "gatewright-updater.desktop: StartupWMClass"

echo "== --help and --version of every program, without a display"
quiet_home="$work/quiet-home"
mkdir -p "$quiet_home"
# Nothing may open a window: no display, and the platform that needs one.
quiet_run() { env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$quiet_home" QT_QPA_PLATFORM=xcb "$@"; }
programs=$(cd "$root/usr/bin" && ls)
for program in $programs; do
    quiet_run "$root/usr/bin/$program" --help >"$work/help" 2>&1 || { cat "$work/help"; fail "$program --help"; }
    grep -q "^Usage: $program" "$work/help" || fail "$program --help prints no usage"
done
for program in $programs; do
    version=$(quiet_run "$root/usr/bin/$program" --version) || fail "$program --version"
    expected="$program (Gatewright) $(dpkg-deb -f "$deb" Version)"
    # The updater carries a version of its own beside the tool set's.
    [ "$program" = SER_40723_Update ] && expected="$program 1.201, Gatewright $(dpkg-deb -f "$deb" Version)"
    [ "$version" = "$expected" ] || fail "$program --version: $version"
done
[ -z "$(ls -A "$quiet_home")" ] || { ls -AR "$quiet_home"; fail "--help or --version created files in HOME"; }

echo "== every program's manual page has the options of its --help"
# The long options a text names (roff escapes removed from a page).
long_options() { sed 's/\\-/-/g; s/\\f[BIRP]//g' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
# A program's help: its --help and, for a program with commands, each command's --help.
full_help() {
    quiet_run "$root/usr/bin/$1" --help
    for command in $(quiet_run "$root/usr/bin/$1" --help |
        awk '/^Commands:$/ { inside = 1; next } inside && /^[^ ]/ { inside = 0 } inside && /^  [a-z]/ { print $1 }' |
        sort -u); do
        quiet_run "$root/usr/bin/$1" "$command" --help
    done
}
for program in $programs; do
    page="$root/usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "$program has no manual page"
    text=$(zcat "$page")
    help_options=$(full_help "$program" | long_options)
    # Examples may show other programs' options; every other part names this program's own.
    page_options=$(sed '/^\.SH EXAMPLES/,/^\.SH /{/^\.SH EXAMPLES/d;/^\.SH /!d}' <<<"$text" | long_options)
    missing=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
    [ -z "$missing" ] || fail "the page of $program lacks" $missing
    unknown=$(comm -13 <(echo "$help_options") <(echo "$page_options"))
    [ -z "$unknown" ] || fail "the page of $program names options its --help does not know:" $unknown
    # A program with commands keeps their options under COMMANDS.
    for section in NAME SYNOPSIS DESCRIPTION "(OPTIONS|COMMANDS)" "EXIT STATUS" EXAMPLES "SEE ALSO"; do
        grep -Eq "^\.SH \"?$section\"?$" <<<"$text" || fail "the page of $program has no $section"
    done
    ! sed -n '/^\.SH "SEE ALSO"/,$p' <<<"$text" | grep -q "^\.BR $program " ||
        fail "$program's page names itself under SEE ALSO"
done
# Every usage form of a tool belongs to its page's synopsis, a wrapped one whole.
synopsis() { zcat "$root/usr/share/man/man1/$1.1.gz" | sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p'; }
synopsis ser-update | grep -q -- '--read-image' || fail "ser-update's synopsis lacks --read-image"
synopsis ser-update | grep -q -- 'IMAGE_FOLDER .*--trace FILE' || fail "ser-update's synopsis is cut"
synopsis gatewright-image | grep -q 'decompose' || fail "gatewright-image's synopsis lacks decompose"
synopsis bootloader-sim | grep -q -- '--dump DIR' || fail "bootloader-sim's synopsis is cut"
synopsis gatewright-bus | grep -q -- '--log FILE' || fail "gatewright-bus's synopsis lacks watch --log"
synopsis gatewright-bus | grep -q -- 'try PORT DIR' || fail "gatewright-bus's synopsis lacks try"

echo "== tools from the unpacked tree"
"$root/usr/bin/ser-update" --help | grep -q '^Usage: ser-update' || fail "ser-update --help"
conf="$work/Plant"
mkdir -p "$conf"
printf '<General_Parameter/>' >"$conf/ParGen.xml"
printf '<COB_Request><row COB="0x181" CAN_Type="0" ID_Modbus="1" Address_Word="0" Type="2" Quantity="2" CycTime="1000" Mnemonic="T"/></COB_Request>' >"$conf/COB_Request.xml"
printf '<COB_Request/>' >"$conf/COB_Setting.xml"
"$root/usr/bin/gatewright-image" compose "$conf" || fail "gatewright-image compose"
[ "$(stat -c %s "$conf/bin/bank1.bin")" = 2048 ] || fail "bank1.bin is not 2048 bytes"
[ "$(stat -c %s "$conf/bin/bank2.bin")" = 32 ] || fail "bank2.bin is not one record"
# The request row's 0x181 every second is on time in this log: exit 0.
printf '(1700000000.000000) can0 181#00\n(1700000001.000000) can0 181#00\n' >"$work/bus.log"
"$root/usr/bin/gatewright-bus" watch --log "$work/bus.log" "$conf" >/dev/null || fail "gatewright-bus watch --log"

echo "== configurator from the unpacked tree keeps its data in HOME"
home="$work/home"
data="$home/.local/share/Gatewright"
mkdir -p "$home"
env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$root/usr/bin/Gatewright_CAN_ModbusMaster" &
configurator_pid=$!
# Start-up creates the folders; wait for them as long as a loaded machine needs, or until the
# program ends on its own (a failure).
until [ -d "$data/PROJECTS" ] && [ -f "$data/LANGUAGE/Italiano.lng" ] && [ -f "$data/MASTER/sim40723.sim" ]; do
    kill -0 "$configurator_pid" 2>/dev/null || fail "the configurator ended at start"
    sleep 0.2
done
kill "$configurator_pid"
wait "$configurator_pid" 2>/dev/null || true
configurator_pid=
for name in MASTER PROJECTS LANGUAGE Gatewright.xml; do
    [ ! -e "$root/usr/bin/$name" ] || fail "$name was created beside the executable"
done
cmp "$root/usr/share/gatewright/LANGUAGE/English.lng" "$data/LANGUAGE/English.lng" || fail "English.lng not seeded"

if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
    cat "$work/lintian.log"
    if [ "$flags" = hardened ]; then
        ! grep -q '^[EW]: ' "$work/lintian.log" || fail "lintian reports errors or warnings"
    else
        ! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"
    fi
fi
echo "package test passed"
