#!/usr/bin/env bash
# Builds what the transfer benchmark needs and runs it:
#   bench/transfer/run.sh [BUILD_DIR] [transfer-bench options]
# BUILD_DIR defaults to build/ at the top of the repository.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target bootloader-sim ser-update transfer-bench
exec "$build/bin/transfer-bench" --bin "$build/bin" "$@"
