#!/bin/bash
# MinGW consumers of the unzipped package, run under Wine: the CMake example
# project it ships (every export; the report in UTF-16) and a C++ program
# linked from the command line.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
pkg="$PACKAGE_DIR/package/VELK32-$VELK32_VERSION-win32"

consumer="$scratch/consumer"
status=0
cmake -S "$pkg/share/doc/VELK32/examples/consumer" -B "$consumer" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
    -DCMAKE_PREFIX_PATH="$pkg" >"$scratch/configure.log" 2>&1 || status=$?
check "the example project finds the unzipped package" test "$status" -eq 0
cmake --build "$consumer" >"$scratch/build.log" 2>&1 || cat "$scratch/configure.log" "$scratch/build.log" >&2
check "the example project builds against it" test -f "$consumer/velk32_consumer.exe" -a -f "$consumer/report_utf16.exe"

# With a usual cross toolchain file, which looks for packages under its root
# path only: the prefix path finds nothing, the package's CMake folder named
# in VELK32_DIR does, as the package's README tells.
sed 's/^set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE .*)$/set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)/' \
    "$root/cmake/i686-w64-mingw32.cmake" >"$scratch/usual-toolchain.cmake"
check "the usual toolchain looks for packages under its root path only" \
    grep -qx 'set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)' "$scratch/usual-toolchain.cmake"
status=0
cmake -S "$pkg/share/doc/VELK32/examples/consumer" -B "$scratch/usual-prefix" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/usual-toolchain.cmake" \
    -DCMAKE_PREFIX_PATH="$pkg" >"$scratch/usual-prefix.log" 2>&1 || status=$?
check "with it, CMAKE_PREFIX_PATH does not find the package" test "$status" -ne 0
status=0
cmake -S "$pkg/share/doc/VELK32/examples/consumer" -B "$scratch/usual-dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/usual-toolchain.cmake" \
    -DVELK32_DIR="$pkg/lib/cmake/VELK32" >"$scratch/usual-dir.log" 2>&1 || status=$?
check "with it, VELK32_DIR finds the package" test "$status" -eq 0
# The README's other way: the package added to the toolchain file's root
# path (a -D of CMAKE_FIND_ROOT_PATH would not do, since the file sets it).
{ cat "$scratch/usual-toolchain.cmake"; echo "list(APPEND CMAKE_FIND_ROOT_PATH \"$pkg\")"; } \
    >"$scratch/root-path-toolchain.cmake"
status=0
cmake -S "$pkg/share/doc/VELK32/examples/consumer" -B "$scratch/usual-root" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/root-path-toolchain.cmake" >"$scratch/usual-root.log" 2>&1 || status=$?
check "with it, the package in the toolchain file's root path is found" test "$status" -eq 0

"$WINE_RUN" "$consumer/velk32_consumer.exe" | tr -d '\r' >"$scratch/answers.txt"
answer() { sed -n "s/^$1: //p" "$scratch/answers.txt"; }
# What the same machine tells us directly, to compare the answers with.
signature="$(printf '%04x' $(( $("$WINE_RUN" "$BIN_DIR/velk-record.exe" | sed -n 's/^CPUID 00000001: *\([0-9A-Fa-f]*\).*/0x\1/p') & 0xFFFF )))"
vendor="$(grep -m1 '^vendor_id' /proc/cpuinfo | sed 's/.*: //')"

check "the report's first line" test "$(answer report)" = "$VELK32_REPORT_VERSION_LINE"
check "the signature is leaf 1's low half ($signature)" test "$(answer signature)" = "$signature"
check "leaf 0 spells the vendor ($vendor)" test "$(answer vendor)" = "$vendor"
check "a clock in MHz" grep -Eq '^clock: [1-9][0-9]*\.[0-9] MHz$' "$scratch/answers.txt"
# The prefix's own Windows: 6.1 on NT; COMCTL32 5.81; Internet Explorer 11
# (its svcVersion; "Version" says 9.11).
check "windows 601" test "$(answer windows)" = 601
check "platform 2" test "$(answer platform)" = 2
check "comctl32 581" test "$(answer comctl32)" = 581
check "ie 11" test "$(answer ie)" = 11
check "the system's COMCTL32.DLL by full path is 581" test "$(answer 'dll version')" = 581
check "the report went to the clipboard" test "$(answer clipboard)" = 1

# MultiByteToWideChar(932, ...) under Windows gives the text that iconv reads
# from the same code page 932 bytes (those of the package's VELKBAT.exe).
"$WINE_RUN" "$consumer/report_utf16.exe" "$(winepath_of "$scratch/report.utf16")"
check "report_utf16 writes a UTF-16LE text with a byte order mark" test "$(head -c 2 "$scratch/report.utf16" | hex)" = "ff fe"
iconv -f UTF-16 -t CP932 "$scratch/report.utf16" >"$scratch/report-from-utf16.txt"
"$WINE_RUN" "$pkg/bin/VELKBAT.exe" >"$scratch/velkbat.txt"
stable "$scratch/report-from-utf16.txt" | tr -d '\r' >"$scratch/utf16-stable.txt"
stable "$scratch/velkbat.txt" | tr -d '\r' | sed '$d' >"$scratch/velkbat-stable.txt"
check "the UTF-16 report is VELKBAT's report" diff "$scratch/velkbat-stable.txt" "$scratch/utf16-stable.txt"
check "with its Japanese lines" grep -q '^OSバージョン :Microsoft Windows ' "$scratch/utf16-stable.txt"

# On a console it shows the report through WriteConsoleW, readable on a
# terminal whose code pages are not 932 (a pseudo-terminal under C.UTF-8).
LANG=C.UTF-8 script -qec "\"$WINE_RUN\" \"$consumer/report_utf16.exe\"" "$scratch/utf16.typescript" >/dev/null ||
    fail "report_utf16 on a terminal exited with $?"
sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$scratch/utf16.typescript" >"$scratch/utf16-screen.txt"
for text in '環境情報表示DLL' 'OSバージョン' '日付時刻'; do
    check "report_utf16 on a terminal shows $text" grep -qF "$text" "$scratch/utf16-screen.txt"
done

# C++ from the command line against libVELK32.dll.a.
cpp="$scratch/cpp"
mkdir -p "$cpp"
cp "$pkg/bin/VELK32.dll" "$cpp/"
"$CXX" -std=c++11 -Wall -Wextra -Wold-style-cast -Werror -I"$pkg/include" "$root/tests/fixtures/consumers/cpp_consumer.cpp" \
    -L"$pkg/lib" -lVELK32 -static -o "$cpp/cpp_consumer.exe" 2>"$scratch/cpp.log" || cat "$scratch/cpp.log" >&2
check "the C++ consumer links with -lVELK32, without a warning under -Wold-style-cast" test -f "$cpp/cpp_consumer.exe"
"$WINE_RUN" "$cpp/cpp_consumer.exe" | tr -d '\r' >"$scratch/cpp.txt"
check "the C++ consumer reads the report" grep -qxF "report: $VELK32_REPORT_VERSION_LINE" "$scratch/cpp.txt"
check "the C++ consumer's CPUID exports agree" grep -qx 'signature agrees: 1' "$scratch/cpp.txt"
check "the C++ consumer finds velk32_WinVer with VELK32_GET_PROC" grep -qx 'found by name: 1' "$scratch/cpp.txt"

finish
