#!/usr/bin/env bash
# ./test.sh --windows: builds the Windows programs and tests (scripts/windows/build.sh --tests),
# runs the test programs under Wine (a prefix of its own, build-windows/wine, offscreen), then
# the Windows programs against the Linux simulators (scripts/windows/end-to-end.sh) and the
# installer (scripts/windows/installer-test.sh). The tests left out on Windows and the test
# functions skipped there are counted and named.
#
# Usage: ./test.sh --windows [CTEST OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/build.sh --tests
source scripts/windows/wine-prefix.sh

# One Wine server for the whole run, its services started once before the first test: on a small
# machine, dozens of test programs each bringing up Wine's services at once made one of them miss
# its time-out after all its tests had passed. A test that still runs out of time under Wine is run
# once more (Wine's own start-up, never a test's assertion, is what is given the second chance).
wineserver -p 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true

build_dir=build-windows
status=0
(cd "$build_dir" && ctest --output-on-failure -j"$(nproc)" --repeat after-timeout:2 "$@") || status=1

left_out=$build_dir/windows-skipped-tests.txt
echo
echo "Tests left out on Windows: $(grep -c . "$left_out" || true)"
sed 's/^/  /' "$left_out"
skipped=$(grep -a '^SKIP   :' "$build_dir/Testing/Temporary/LastTest.log" | sort -u || true)
echo "Test functions skipped under Wine: $(grep -c . <<<"$skipped" || true)"
[ -z "$skipped" ] || sed 's/^SKIP   : /  /' <<<"$skipped"
echo

scripts/windows/end-to-end.sh || status=1
scripts/windows/installer-test.sh || status=1
wineserver -k 2>/dev/null || true
exit $status
