#!/bin/bash
# Installs what is missing, builds, and makes the two ZIP packages:
# build/VELK32-4.0.0.2-win32.zip (one folder of that name: bin, include, lib
# with both import libraries and the CMake package, share/doc/VELK32 with
# the README, license, manifest, examples and a sample report) and
# build/VELK32-4.0.0.2-win32-debug.zip (the binaries' debug files).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
"$build/wine-run.sh" --session cmake --build "$build" --target velk32_sample_report velk32_debug_zip
(cd "$build" && cpack -G ZIP >/dev/null)
echo "$build/VELK32-4.0.0.2-win32.zip"
echo "$build/VELK32-4.0.0.2-win32-debug.zip"
