#!/bin/bash
# Installs the build into a scratch prefix, checks the install tree, builds
# the consumer example against the installed CMake package with the cross
# toolchain and runs it under Wine.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$BIN_DIR/.." && pwd)"
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/VELK32.dll bin/VELKBAT.exe include/velk32.h lib/VELK32.def lib/libVELK32.dll.a \
    lib/VELK32.lib lib/cmake/VELK32/VELK32Config.cmake lib/cmake/VELK32/VELK32ConfigVersion.cmake README.md; do
    check "installed $file" test -f "$prefix/$file"
done

# The MSVC import library names the DLL and the cdecl symbol as MSVC's
# linker looks for it.
symbols="$("$OBJDUMP" -t "$prefix/lib/VELK32.lib" 2>/dev/null || true)"
check "VELK32.lib holds __imp__velk32_GetEnvironment" grep -q '__imp__velk32_GetEnvironment' <<<"$symbols"

# The ZIP holds the same tree under its versioned name.
(cd "$build" && cpack -G ZIP -B "$scratch/package" >/dev/null)
zip="$scratch/package/VELK32-4.0.0.2-win32.zip"
check "cpack makes VELK32-4.0.0.2-win32.zip" test -f "$zip"
listing="$(cmake -E tar tf "$zip" 2>/dev/null || true)"
for file in bin/VELK32.dll bin/VELKBAT.exe include/velk32.h lib/VELK32.def lib/libVELK32.dll.a \
    lib/VELK32.lib lib/cmake/VELK32/VELK32Config.cmake README.md; do
    check "the ZIP holds $file" grep -qx "$file" <<<"$listing"
done

consumer="$scratch/consumer"
cmake -S "$root/examples/consumer" -B "$consumer" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/configure.log" 2>&1
check "the consumer finds the installed package" test $? -eq 0
cmake --build "$consumer" >"$scratch/build.log" 2>&1
check "the consumer builds against it" test -f "$consumer/velk32_consumer.exe"

first_line="$("$WINE_RUN" "$consumer/velk32_consumer.exe" | tr -d '\r')"
check "the consumer runs under Wine and prints the version line" \
    test "$first_line" = "VELK32.DLL ver.4.00.02"

finish
