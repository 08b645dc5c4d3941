#!/usr/bin/env bash
# Draws the configurator's windows without a display and saves them as PNG pictures.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER [LANGUAGE]]   (default: docs/screenshots, English)
# BUILD_DIR chooses the build folder (default: build); it is configured when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
-h | --help)
    cat <<'TEXT'
Usage: scripts/screenshots.sh [OUTPUT_FOLDER [LANGUAGE]]

Builds the screenshot tool and draws the configurator's windows without a display (offscreen),
saving one PNG picture per window or state in OUTPUT_FOLDER (default: docs/screenshots).
LANGUAGE is the name of a language file in LANGUAGE/ (default: English), e.g. Italiano.

Environment: BUILD_DIR chooses the build folder (default: build; configured when missing),
BUILD_TYPE its build type when it is configured here (default: RelWithDebInfo), GW_GENERATOR
its CMake generator (default: Ninja).

  -h, --help   show this text and exit
TEXT
    exit 0
    ;;
-*)
    echo "screenshots.sh: unknown option $1 (try --help)" >&2
    exit 2
    ;;
esac

output="${1:-docs/screenshots}"
build_dir="${BUILD_DIR:-build}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -G "${GW_GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build_dir" -j2 --target gw_screenshots

# The shipped language files, when the build laid them out beside the program, else from the sources.
language_dir="$build_dir/bin/LANGUAGE"
[ -d "$language_dir" ] || language_dir="data/LANGUAGE"

QT_QPA_PLATFORM=offscreen "$build_dir/tests/gw_screenshots" "$output" "$language_dir" "${2:-English}"
