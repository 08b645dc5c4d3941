#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that are missing),
# then configures and builds the project into build/. GW_SETUP_WINDOWS=1 adds the packages of the
# Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake g++ make ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-serialbus-dev libgl-dev
    qt6-qpa-plugins qt6-translations-l10n
    fonts-dejavu-core
    xvfb xauth imagemagick poppler-utils
    help2man dpkg-dev file lintian
)
# The Windows build and its tests under Wine (scripts/windows/build.sh, ./test.sh --windows).
if [ "${GW_SETUP_WINDOWS:-}" = 1 ]; then
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 nsis fonts-wine xz-utils librsvg2-bin)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# scripts/package.sh needs the packages but builds in a folder of its own.
[ "${GW_SETUP_NO_BUILD:-}" != 1 ] || exit 0

build_type="${BUILD_TYPE:-RelWithDebInfo}"
build_dir="${BUILD_DIR:-build}"
# Ninja schedules the build better than make; GW_GENERATOR="Unix Makefiles" builds with make (CI
# does for one of its suites, so that both keep working). A build folder made by another generator
# starts over.
generator="${GW_GENERATOR:-Ninja}"
read -r -a extra_options <<<"${GW_CMAKE_OPTIONS:-}"
if [ -f "$build_dir/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$build_dir/CMakeCache.txt"; then
    rm -rf "$build_dir"
fi
cmake -S . -B "$build_dir" -G "$generator" -DCMAKE_BUILD_TYPE="$build_type" "${extra_options[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
