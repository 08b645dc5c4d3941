#!/usr/bin/env bash
# Builds what the transfer benchmark needs and runs it:
#   bench/transfer/run.sh [BUILD_DIR] [transfer-bench options]
# BUILD_DIR defaults to build/ at the top of the repository.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

usage() {
    cat <<'TEXT'
Usage: bench/transfer/run.sh [BUILD_DIR] [transfer-bench options]

Builds bootloader-sim, ser-update and transfer-bench in BUILD_DIR (default: build/ at the top of
the repository; configured when missing) and runs the transfer benchmark against the simulated
boot loader. Options after BUILD_DIR go to transfer-bench unchanged.

  -h, --help   show this text (and transfer-bench's options, when it is built) and exit
TEXT
}

case "${1:-}" in
-h | --help)
    usage
    if [ -x "$root/build/bin/transfer-bench" ]; then
        echo
        "$root/build/bin/transfer-bench" --help
    fi
    exit 0
    ;;
esac

# A first argument that is an option belongs to transfer-bench: the build folder is the default.
build="$root/build"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build="$1"
    shift
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target bootloader-sim ser-update transfer-bench
exec "$build/bin/transfer-bench" --bin "$build/bin" "$@"
