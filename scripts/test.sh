#!/bin/bash
# Installs what is missing, builds with warnings as errors, and runs every test
# under Wine. Interrupted (INT or TERM), it stops the tests and the prefix's
# wineserver.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Everything the tests need, the package's import libraries and its
# MSVC-style consumer included.
BUILD_DIR="$build" "$root/scripts/build.sh" -DVELK32_IMPORT_LIBRARIES=ON -DVELK32_MSVC_CONSUMER_TESTS=ON
cd "$build"
# As many tests at once as the machine has processors (CTEST_JOBS sets
# another number): most of a test's time is Wine starting and waiting, but
# more than that only makes the clocks of the timed steps slow. The desktop
# tests take the build tree's desktop prefixes as CTest hands them out.
jobs="${CTEST_JOBS:-$(nproc)}"
"$build/wine-run.sh" --session ctest --output-on-failure -j "$jobs" \
    --resource-spec-file "$build/desktops.json" "$@"
