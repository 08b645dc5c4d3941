#!/usr/bin/env bash
# Builds the Debian package gatewright_<version>_<arch>.deb from a clean build folder (the
# programs only, no tests, Debian's hardening flags) and checks it with lintian: an error or a
# warning of lintian fails the build, and so does a missing help2man (no package without its
# manual pages).
# Usage: scripts/package.sh [OUTPUT_DIR]    (default: dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-dist}")

GW_SETUP_NO_BUILD=1 ./scripts/setup.sh

build=$(mktemp -d /tmp/gatewright-package.XXXXXX)
trap 'rm -rf "$build"' EXIT
cmake -S . -B "$build" -G "${GW_GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=Release -DGW_BUILD_TESTS=OFF \
    -DGW_PACKAGE_BUILD=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB -B "$build/package")
deb=$(ls "$build"/package/gatewright_*.deb)
if ! lintian --fail-on error,warning "$deb"; then
    echo "lintian reports errors or warnings (above): no package" >&2
    exit 1
fi
mkdir -p "$output"
cp "$deb" "$output/"
deb="$output/$(basename "$deb")"
echo "Package: $deb"
echo "Install: sudo apt-get install $deb"
