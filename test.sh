#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (GUI tests offscreen).
#   ./test.sh [CTEST OPTIONS]             the normal build in build/
#   ./test.sh --sanitize [CTEST OPTIONS]  AddressSanitizer + UndefinedBehaviorSanitizer build in
#                                         build-asan/, leak detection on
#   ./test.sh --windows [CTEST OPTIONS]   the Windows programs cross-built in build-windows/, their
#                                         tests, the simulators and the installer under Wine
#                                         (scripts/windows/test.sh)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--windows" ]; then
    shift
    exec scripts/windows/test.sh "$@"
fi
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build_dir=build-asan
    export BUILD_DIR="$build_dir" GW_CMAKE_OPTIONS="-DGW_SANITIZE=ON"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" "$@"
