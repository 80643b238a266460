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
# As many tests at once as the machine has processors, but at most 8
# (CTEST_JOBS sets another number): the desktop tests, which take the build
# tree's four desktop prefixes as CTest hands them out, are then the longest
# chain, and more jobs would only load the machine.
jobs="${CTEST_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
"$build/wine-run.sh" --session ctest --output-on-failure -j "$jobs" \
    --resource-spec-file "$build/desktops.json" "$@"
