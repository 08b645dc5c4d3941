#!/usr/bin/env bash
# Builds the Debian package gatewright_<version>_<arch>.deb from a clean build folder (the
# programs only, no tests) and checks it with lintian.
# Usage: scripts/package.sh [OUTPUT_DIR]    (default: dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-dist}")

GW_SETUP_NO_BUILD=1 ./scripts/setup.sh

build=$(mktemp -d /tmp/gatewright-package.XXXXXX)
trap 'rm -rf "$build"' EXIT
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$output"
(cd "$build" && cpack -G DEB -B "$build/package")
cp "$build"/package/gatewright_*.deb "$output/"
deb=$(ls "$output"/gatewright_*.deb | tail -n 1)
lintian "$deb" || true
echo "Package: $deb"
echo "Install: sudo apt-get install $deb"
