#!/usr/bin/env bash
# The Windows programs under Wine against the Linux simulators, through Wine's COM ports: a COM
# port of the Wine prefix is linked to the simulator's pseudo-terminal.
#   - gatewright-image.exe composes the same bytes as the Linux gatewright-image;
#   - ser-update.exe writes firmware and image into bootloader-sim and reads them back (also
#     with refused blocks and damaged replies), and reads the image out with --read-image;
#     a device that never answers ends with "device not found";
#   - gatewright-bus.exe try reads every row of a configuration from modbus-slave-sim.
#
# Usage: scripts/windows/end-to-end.sh    (after scripts/windows/build.sh; builds the Linux
#                                         simulators and tools into build/ when they are missing)
# Environment: WINEPREFIX (default build-windows/wine, made on first use).
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
deploy=$source_dir/build-windows/deploy
linux_bin=$source_dir/build/bin

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
fi
[ -x "$deploy/ser-update.exe" ] || { echo "No $deploy: run scripts/windows/build.sh first" >&2; exit 1; }

# The Linux programs the Windows ones are held against.
linux_programs=(bootloader-sim modbus-slave-sim gatewright-image ser-update)
for program in "${linux_programs[@]}"; do
    if [ ! -x "$linux_bin/$program" ]; then
        [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build build -j"${GW_JOBS:-$(nproc)}" --target "${linux_programs[@]}"
        break
    fi
done

source "$source_dir/scripts/windows/wine-prefix.sh"

work=$(mktemp -d /tmp/gatewright-windows-e2e.XXXXXX)
simulators=()
cleanup() {
    stop_simulators
    rm -f "$WINEPREFIX"/dosdevices/com2[0-9]
    rm -rf "$work"
}
trap cleanup EXIT


# Runs a Windows console program of the deployed folder; its output in $work/out, $work/err.
run_windows() {
    local rc=0
    (cd "$deploy" && timeout 120 wine "$@" >"$work/out" 2>"$work/err") || rc=$?
    tr -d '\r' <"$work/out" >"$work/out.txt"
    return $rc
}

# Starts a simulator that publishes its pseudo-terminal as $work/NAME and makes it COM<n>.
start_simulator() {
    local name=$1 com=$2
    shift 2
    "$@" >"$work/$name.out" 2>"$work/$name.err" &
    simulators+=($!)
    local waited=0
    # bootloader-sim says "ready" once its port can be opened; modbus-slave-sim publishes the link
    # when it can.
    until [ -L "$work/$name" ] && { [ "$name" != ttySIM ] || grep -q ready "$work/$name.out"; }; do
        sleep 0.1
        waited=$((waited + 1))
        if [ $waited -gt 100 ]; then
            echo "the simulator $name did not start: $(cat "$work/$name.err")" >&2
            return 1
        fi
    done
    ln -sfn "$(readlink -f "$work/$name")" "$WINEPREFIX/dosdevices/com$com"
}

stop_simulators() {
    local pid
    for pid in "${simulators[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    simulators=()
}

# A configuration with rows of both tables, as the image tests use.
make_configuration() {
    local folder=$1 rows=$2
    mkdir -p "$folder"
    printf '<General_Parameter><CAN_Baud>3</CAN_Baud><ModbusM_Baudrate>4</ModbusM_Baudrate></General_Parameter><!--SW_VERSION = 1.105-->' \
        >"$folder/ParGen.xml"
    local requests="" settings="" i
    for ((i = 1; i <= rows; i++)); do
        requests+="<row COB=\"0x$(printf '%03x' $((0x180 + i)))\" CAN_Type=\"0\" ID_Modbus=\"$(((i % 3) + 1))\" Address_Word=\"$((i * 4))\" Type=\"2\" Quantity=\"2\" Float_To_Int=\"N\" Mol_Fact=\"1\" CycTime=\"1000\" Max_Error=\"3\" Mnemonic=\"Row$i\"/>"
        settings+="<row COB=\"0x$(printf '%03x' $((0x200 + i)))\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"$((100 + i))\" Type=\"1\" Quantity=\"1\" Mnemonic=\"Set$i\"/>"
    done
    printf '<COB_Request>%s</COB_Request><!--SW_VERSION = 1.105-->' "$requests" >"$folder/COB_Request.xml"
    printf '<COB_Request>%s</COB_Request><!--SW_VERSION = 1.105-->' "$settings" >"$folder/COB_Setting.xml"
}

windows_path() {
    echo "Z:${1//\//\\}"
}

# --- gatewright-image.exe composes the bytes the Linux tool composes -----------------------------
compose_same() {
    local rows=$1 linux=$work/linux-$1 windows=$work/windows-$1
    make_configuration "$linux" "$rows"
    make_configuration "$windows" "$rows"
    "$linux_bin/gatewright-image" compose "$linux" >/dev/null
    run_windows gatewright-image.exe compose "$(windows_path "$windows")" &&
        cmp -s "$linux/bin/bank1.bin" "$windows/bin/bank1.bin" &&
        cmp -s "$linux/bin/bank2.bin" "$windows/bin/bank2.bin"
}
for rows in 0 1 12 60; do
    check "gatewright-image.exe compose, $rows rows: the Linux tool's bytes" compose_same "$rows"
done

# --- ser-update.exe against bootloader-sim --------------------------------------------------------
firmware=$work/firmware.sim
head -c 70000 /dev/urandom >"$firmware"
make_configuration "$work/device" 8
"$linux_bin/gatewright-image" compose "$work/device" >/dev/null

update_succeeds() {
    local faults=("$@") dump=$work/dump-$RANDOM
    mkdir -p "$dump"
    local options=()
    local fault
    for fault in "${faults[@]}"; do options+=(--fault "$fault"); done
    start_simulator ttySIM 20 "$linux_bin/bootloader-sim" --link "$work/ttySIM" --dump "$dump" "${options[@]}" ||
        return 1
    local rc=0
    run_windows ser-update.exe 'COM20' FW FR PW PR "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")" --quiet || rc=$?
    stop_simulators
    [ $rc -eq 0 ] || { echo "ser-update.exe ended with $rc: $(head -5 "$work/err")" >&2; return 1; }
    # The firmware in the simulator's program memory, where the device keeps it (from 0x8000).
    cmp -s -n "$(stat -c %s "$firmware")" "$firmware" "$dump/program.bin" 0 $((0x8000)) ||
        { echo "the simulator's program memory differs: $(cat "$work/ttySIM.out" "$work/ttySIM.err")" >&2; return 1; }
}
check "ser-update.exe writes and reads back firmware and image" update_succeeds
check "ser-update.exe, a refused block written again" update_succeeds nak:2
check "ser-update.exe, damaged read replies asked again" update_succeeds badsum:2

read_image_matches() {
    local out=$work/read-image
    start_simulator ttySIM 21 "$linux_bin/bootloader-sim" --link "$work/ttySIM" || return 1
    local rc=0
    run_windows ser-update.exe 'COM21' NO NO PW NO "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")" --quiet || rc=$?
    [ $rc -eq 0 ] && run_windows ser-update.exe '\\.\COM21' --read-image "$(windows_path "$out")" --quiet || rc=$?
    stop_simulators
    [ $rc -eq 0 ] || { echo "ser-update.exe ended with $rc: $(head -5 "$work/err")" >&2; return 1; }
    cmp -s "$work/device/bin/bank1.bin" "$out/bank1.bin" && cmp -s "$work/device/bin/bank2.bin" "$out/bank2.bin"
}
check "ser-update.exe --read-image through \\\\.\\COM21 reads the image written" read_image_matches

# A device that fails the same way ends ser-update.exe with the Linux ser-update's exit code.
same_failure_as_linux() {
    local fault=$1 linux_rc=0 windows_rc=0
    start_simulator ttySIM 22 "$linux_bin/bootloader-sim" --link "$work/ttySIM" --fault "$fault" || return 1
    "$linux_bin/ser-update" "$work/ttySIM" FW FR PW PR "$firmware" "$work/device/bin" --quiet --retries 2 \
        >/dev/null 2>&1 || linux_rc=$?
    stop_simulators
    start_simulator ttySIM 22 "$linux_bin/bootloader-sim" --link "$work/ttySIM" --fault "$fault" || return 1
    run_windows ser-update.exe 'COM22' FW FR PW PR "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")" --quiet --retries 2 || windows_rc=$?
    stop_simulators
    [ $linux_rc -ne 0 ] && [ $windows_rc -eq $linux_rc ] ||
        { echo "exit codes: Linux $linux_rc, Windows $windows_rc: $(head -3 "$work/err")" >&2; return 1; }
}
for fault in silent:0 silent:40 hangup:60 flip:3; do
    check "ser-update.exe, fault $fault: the Linux exit code" same_failure_as_linux "$fault"
done

# Ctrl+C (Wine turns SIGINT into CTRL_C_EVENT) cancels an update cleanly, as on Linux.
interrupt_cancels_cleanly() {
    start_simulator ttySIM 25 "$linux_bin/bootloader-sim" --link "$work/ttySIM" --program-ms 20 || return 1
    (cd "$deploy" && exec wine ser-update.exe 'COM25' FW FR NO NO "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")" >"$work/out" 2>"$work/err") &
    local updater=$! rc=0
    sleep 4
    # The Windows process itself, which Wine may run apart from the launcher started here.
    local windows_process
    windows_process=$(pgrep -n -f "ser-update.exe COM25") || windows_process=$updater
    kill -INT "$windows_process"
    wait "$updater" || rc=$?
    stop_simulators
    [ $rc -eq 1 ] && cat "$work/out" "$work/err" | tr -d '\r' | grep '^Update cancelled' >/dev/null ||
        { echo "ser-update.exe ended with $rc: $(cat "$work/out" "$work/err" | tr -d "\r" | grep -av "^0x\|^  " | tail -8)" >&2; return 1; }
}
check "ser-update.exe, Ctrl+C during the firmware: cancelled cleanly (1)" interrupt_cancels_cleanly

missing_port_fails() {
    local rc=0
    run_windows ser-update.exe 'COM29' FW NO NO NO "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")" --quiet || rc=$?
    [ $rc -eq 4 ] && grep -q 'COM29' "$work/err"
}
check "ser-update.exe, a port that does not exist: device not found, the port named" missing_port_fails

# The updater's window in its automatic mode, given the seven arguments as the configurator gives
# them (the image folder with its trailing backslash), offscreen: it writes and reads back both
# parts and starts the application; its window stays open until it is closed, so it is ended
# when the run has had its time, and the simulator tells what it received.
updater_window_updates() {
    local dump=$work/dump-window
    start_simulator ttySIM 24 "$linux_bin/bootloader-sim" --link "$work/ttySIM" --dump "$dump" || return 1
    (cd "$deploy" && wine SER_40723_Update.exe '\\.\COM24' FW FR PW PR "$(windows_path "$firmware")" \
        "$(windows_path "$work/device/bin")\\" >"$work/updater.out" 2>&1) &
    local updater=$!
    # The whole run takes about ten seconds under Wine (no line pacing on a pseudo-terminal).
    sleep 30
    wineserver -k 2>/dev/null || true
    wait "$updater" 2>/dev/null || true
    stop_simulators
    grep -q "application started: 1 times" "$work/ttySIM.out" &&
        grep -q "matches program memory" "$work/ttySIM.out" &&
        cmp -s -n "$(stat -c %s "$firmware")" "$firmware" "$dump/program.bin" 0 $((0x8000)) ||
        { echo "the updater window did not update: $(cat "$work/ttySIM.out")" >&2; return 1; }
}
check "SER_40723_Update.exe, automatic mode with the configurator's seven arguments" updater_window_updates

# --- gatewright-bus.exe try against modbus-slave-sim ----------------------------------------------
try_reads_every_row() {
    make_configuration "$work/trial" 6
    # The simulator paces its answers at the configuration's 19200 baud, as a real line does: the
    # trial takes an answer that comes sooner than its request could have been sent for a stale one.
    start_simulator ttyMB 23 "$linux_bin/modbus-slave-sim" --link "$work/ttyMB" --baud 19200 \
        --slave 1 --slave 2 --slave 3 || return 1
    local rc=0
    run_windows gatewright-bus.exe try 'COM23' "$(windows_path "$work/trial")" --json || rc=$?
    stop_simulators
    [ $rc -eq 0 ] || { echo "gatewright-bus.exe try ended with $rc: $(cat "$work/err" "$work/out.txt")" >&2; return 1; }
    grep -q '"summary": "6 of 6 rows answered"' "$work/out.txt"
}
check "gatewright-bus.exe try reads every row from modbus-slave-sim through COM23" try_reads_every_row

echo "End to end under Wine: $passed passed, $failed failed"
[ $failed -eq 0 ]
