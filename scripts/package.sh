#!/bin/bash
# Installs what is missing, builds, and makes the ZIP package
# build/VELK32-4.0.0.2-win32.zip (bin, include, lib with both import
# libraries and the CMake package, README and a sample report).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
cmake --build "$build" --target velk32_sample_report
(cd "$build" && cpack -G ZIP >/dev/null)
"$build/wine-run.sh" --stop
echo "$build/VELK32-4.0.0.2-win32.zip"
