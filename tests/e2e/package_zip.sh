#!/bin/bash
# Makes both ZIP packages the way scripts/package.sh does and unzips them for
# the package tests: the package into $PACKAGE_DIR/package, the debug ZIP
# into $PACKAGE_DIR/debug.
source "$(dirname "$0")/lib.sh"
build="$(cd "$BIN_DIR/.." && pwd)"
rm -rf "$PACKAGE_DIR"
mkdir -p "$PACKAGE_DIR/package" "$PACKAGE_DIR/debug"

cmake --build "$build" --target velk32_sample_report velk32_debug_zip >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log" >&2; exit 1; }
(cd "$build" && cpack -G ZIP -B "$PACKAGE_DIR/zip" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
cp "$build/VELK32-$VELK32_VERSION-win32-debug.zip" "$PACKAGE_DIR/zip/"
(cd "$PACKAGE_DIR/package" && cmake -E tar xf ../zip/VELK32-$VELK32_VERSION-win32.zip)
(cd "$PACKAGE_DIR/debug" && cmake -E tar xf ../zip/VELK32-$VELK32_VERSION-win32-debug.zip)
check "both ZIPs are made and unzipped" test -d "$PACKAGE_DIR/package/VELK32-$VELK32_VERSION-win32"
finish
