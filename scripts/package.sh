#!/bin/bash
# Installs what is missing, builds, and makes the two ZIP packages:
# build/VELK32-<version>-win32.zip (one folder of that name: README.txt and
# LICENSE.txt at its top, bin, include, lib with both import libraries and
# the CMake package, share/doc/VELK32 with the README, license, manifest,
# examples and a sample report) and
# build/VELK32-<version>-win32-debug.zip (the binaries' debug files), the
# version being the project's in CMakeLists.txt. Every text file of the
# package has CR LF line ends, made from the sources when the build is
# configured (cmake/velk32_package.cmake): README.txt is ASCII, the pages
# that quote Japanese are UTF-8 with a byte order mark, README-ja.txt is
# code page 932.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh" -DVELK32_IMPORT_LIBRARIES=ON
"$build/wine-run.sh" --session cmake --build "$build" --target velk32_sample_report velk32_debug_zip
(cd "$build" && cpack -G ZIP >/dev/null)
name="$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
echo "$build/$name.zip"
echo "$build/$name-debug.zip"
