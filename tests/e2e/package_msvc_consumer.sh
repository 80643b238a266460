#!/bin/bash
# MSVC-style consumers of the unzipped package, run under Wine: clang-cl and
# lld-link at their default options (which include /SAFESEH for x86), with
# /SAFESEH said outright, against the MinGW import library, and with the
# shipped manifest embedded; the same program built by CMake with clang-cl;
# and a 64-bit CMake project, which find_package must turn away. No C
# runtime: the program uses the exports and kernel32 only, whose import
# library the test makes itself.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
pkg="$PACKAGE_DIR/package/VELK32-$VELK32_VERSION-win32"
fixtures="$root/tests/fixtures/consumers"

sdk="$scratch/sdk"
mkdir -p "$sdk"
"$LLVM_DLLTOOL" -m i386 -k -d "$fixtures/kernel32.def" -l "$sdk/kernel32.lib"

expect_answers() {  # expect_answers LABEL OUTPUT
    check "$1: the report's first line" grep -qxF "report: $VELK32_REPORT_VERSION_LINE" "$2"
    # The prefix's own Windows: 6.1 on NT; COMCTL32 5.81.
    check "$1: windows 601" grep -qx 'windows: 601' "$2"
    check "$1: platform 2" grep -qx 'platform: 2' "$2"
    check "$1: comctl32 581" grep -qx 'comctl32: 581' "$2"
}

# The command line a user of clang-cl types (mingw-w64's headers stand in for
# the Windows SDK; see the toolchain file).
cl="$scratch/cl"
mkdir -p "$cl"
cp "$pkg/bin/VELK32.dll" "$cl/"
"$CLANG_CL" --target=i686-pc-windows-msvc /nologo /c /O2 /GS- /Zl -D_X86_ /clang:-fgnuc-version=4.2.1 \
    -imsvc /usr/share/mingw-w64/include /I"$pkg/include" /Fo"$cl/consumer.obj" -- "$fixtures/no_crt_consumer.c" \
    >"$scratch/compile.log" 2>&1 || cat "$scratch/compile.log" >&2
check "clang-cl compiles against include/velk32.h" test -f "$cl/consumer.obj"
# A 64-bit compile stops at the header, which says why, rather than at a
# link that finds no export.
status=0
"$CLANG_CL" --target=x86_64-pc-windows-msvc /nologo /c /Zl /clang:-fgnuc-version=4.2.1 \
    -imsvc /usr/share/mingw-w64/include /I"$pkg/include" /Fo"$cl/consumer64.obj" -- "$fixtures/no_crt_consumer.c" \
    >"$scratch/compile64.log" 2>&1 || status=$?
check "a 64-bit clang-cl compile fails" test "$status" -ne 0
check "on the header's #error, which says why" \
    grep -q 'error: "VELK32.dll is a 32-bit (x86) DLL: build this program for x86' "$scratch/compile64.log"
# link_consumer WHAT EXE LIBRARY [OPTION...] -- the consumer object linked by
# lld-link against the package's LIBRARY and kernel32 alone, then run under
# Wine with its answers in answers.txt.
link_consumer() {
    local what="$1" exe="$2" library="$3" status=0
    shift 3
    "$LLD_LINK" /nologo /subsystem:console /entry:Start /nodefaultlib "$@" "$cl/consumer.obj" \
        "$pkg/lib/$library" "$sdk/kernel32.lib" /out:"$exe" >"$scratch/link.log" 2>&1 || status=$?
    check "$what links against lib/$library" test "$status" -eq 0
    [ "$status" -eq 0 ] || cat "$scratch/link.log" >&2
    "$WINE_RUN" "$exe" | tr -d '\r' >"$scratch/answers.txt" || true
}
for variant in "defaults|VELK32.lib|" "/SAFESEH|VELK32.lib|/SAFESEH" "libVELK32.dll.a|libVELK32.dll.a|"; do
    IFS='|' read -r label library option <<<"$variant"
    link_consumer "lld-link ($label)" "$cl/consumer-${label//[^A-Za-z0-9]/_}.exe" "$library" $option
    expect_answers "lld-link ($label)" "$scratch/answers.txt"
done

# The manifest the package ships: under Wine's win10 setting, a program
# that embeds it is told Windows 10, the same program without it 6.2.
app_key() { printf 'HKCU\\Software\\Wine\\AppDefaults\\%s' "$1"; }
trap '"$WINE_RUN" --reg delete "$(app_key consumer-manifest.exe)" /f >/dev/null 2>&1 || true
      "$WINE_RUN" --reg delete "$(app_key consumer-no-manifest.exe)" /f >/dev/null 2>&1 || true
      rm -rf "$scratch"' EXIT
# The options as an array: the package's folder may hold a space.
for variant in manifest no-manifest; do
    case "$variant" in
        manifest) label=manifest winver=1000 options=(/MANIFEST:EMBED "/MANIFESTINPUT:$pkg/share/doc/VELK32/app.manifest") ;;
        no-manifest) label=no-manifest winver=602 options=() ;;
    esac
    "$WINE_RUN" --reg add "$(app_key "consumer-$label.exe")" /v Version /d win10 /f >/dev/null
    link_consumer "$label:" "$cl/consumer-$label.exe" VELK32.lib "${options[@]}"
    check "$label: windows $winver under win10" grep -qx "windows: $winver" "$scratch/answers.txt"
done

# CMake with clang-cl and the toolchain file of the test.
project="$scratch/cmake-clang-cl"
status=0
cmake -S "$fixtures/clang_cl_project" -B "$project" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$fixtures/clang-cl.cmake" -DCMAKE_PREFIX_PATH="$pkg" \
    -DCMAKE_C_STANDARD_LIBRARIES=kernel32.lib -DCMAKE_EXE_LINKER_FLAGS="/LIBPATH:$sdk" \
    >"$scratch/cmake.log" 2>&1 || status=$?
check "a clang-cl CMake project finds the package" test "$status" -eq 0
cmake --build "$project" >>"$scratch/cmake.log" 2>&1 || cat "$scratch/cmake.log" >&2
check "and builds against VELK32::VELK32" test -f "$project/no_crt_consumer.exe"
"$WINE_RUN" "$project/no_crt_consumer.exe" | tr -d '\r' >"$scratch/cmake-answers.txt" || true
expect_answers "CMake with clang-cl" "$scratch/cmake-answers.txt"

# A 64-bit project is turned away by the version file.
project="$scratch/cmake-64bit"
status=0
CLANG_CL_TARGET=x86_64-pc-windows-msvc cmake -S "$fixtures/project_64bit" -B "$project" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$fixtures/clang-cl.cmake" -DCMAKE_PREFIX_PATH="$pkg" \
    >"$scratch/cmake64.log" 2>&1 || status=$?
check "the 64-bit project is a 64-bit one" grep -q 'CMAKE_SIZEOF_VOID_P "8"\|CMAKE_C_SIZEOF_DATA_PTR "8"' \
    "$project"/CMakeFiles/*/CMakeCCompiler.cmake
check "its find_package(VELK32) fails" test "$status" -ne 0
check "because the package is 32-bit" grep -qF -e "VELK32ConfigVersion.cmake, version: $VELK32_VERSION (32bit)" -e "VELK32Config.cmake, version: $VELK32_VERSION (32bit)" "$scratch/cmake64.log"
[ "$status" -ne 0 ] || cat "$scratch/cmake64.log" >&2

finish
