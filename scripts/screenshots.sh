#!/usr/bin/env bash
# Draws the configurator's windows without a display and saves them as PNG pictures.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER [LANGUAGE]]   (default: docs/screenshots, English)
# BUILD_DIR chooses the build folder (default: build); it is configured when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

output="${1:-docs/screenshots}"
build_dir="${BUILD_DIR:-build}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build_dir" -j2 --target gw_screenshots

# The shipped language files, when the build laid them out beside the program, else from the sources.
language_dir="$build_dir/bin/LANGUAGE"
[ -d "$language_dir" ] || language_dir="data/LANGUAGE"

QT_QPA_PLATFORM=offscreen "$build_dir/tests/gw_screenshots" "$output" "$language_dir" "${2:-English}"
