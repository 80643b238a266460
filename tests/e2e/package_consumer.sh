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

"$WINE_RUN" "$consumer/velk32_consumer.exe" | tr -d '\r' >"$scratch/answers.txt"
answer() { sed -n "s/^$1: //p" "$scratch/answers.txt"; }
# What the same machine tells us directly, to compare the answers with.
signature="$(printf '%04x' $(( $("$WINE_RUN" "$BIN_DIR/velk-record.exe" | sed -n 's/^CPUID 00000001: *\([0-9A-Fa-f]*\).*/0x\1/p') & 0xFFFF )))"
vendor="$(grep -m1 '^vendor_id' /proc/cpuinfo | sed 's/.*: //')"

check "the report's first line" test "$(answer report)" = "VELK32.DLL ver.4.00.02"
check "the signature is leaf 1's low half ($signature)" test "$(answer signature)" = "$signature"
check "leaf 0 spells the vendor ($vendor)" test "$(answer vendor)" = "$vendor"
check "a clock in MHz" grep -Eq '^clock: [1-9][0-9]*\.[0-9] MHz$' "$scratch/answers.txt"
# The prefix's own Windows: 6.1 on NT; COMCTL32 5.81; Internet Explorer 9.
check "windows 601" test "$(answer windows)" = 601
check "platform 2" test "$(answer platform)" = 2
check "comctl32 581" test "$(answer comctl32)" = 581
check "ie 9" test "$(answer ie)" = 9
check "the system's COMCTL32.DLL by full path is 581" test "$(answer 'dll version')" = 581
check "the report went to the clipboard" test "$(answer clipboard)" = 1

finish
