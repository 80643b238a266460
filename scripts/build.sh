#!/bin/bash
# Configures and builds the cross-compiled project into ${BUILD_DIR:-build},
# with as many jobs as the machine has processors (CMAKE_BUILD_PARALLEL_LEVEL
# sets another number): ninja's default, two more than the processors, only
# makes a small machine swap.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVELK32_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
