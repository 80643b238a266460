#!/bin/bash
# The product builds with the Makefiles generator too, which, unlike Ninja,
# creates no folder for a custom command's output, in a scratch build folder
# as a user configures one: the DLL, VELKBAT, the stripped binaries and the
# import library. At the default options the configuration looks for no
# LLVM tool and says what it leaves out.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
toolchain="$root/cmake/i686-w64-mingw32.cmake"

build="$scratch/make"
if cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELK32_BUILD_TESTS=OFF -DVELK32_IMPORT_LIBRARIES=ON -DVELK32_WARNINGS_AS_ERRORS=ON \
    >"$scratch/configure.log" 2>&1; then
    echo "ok: configured with Unix Makefiles"
else
    fail "configuring with Unix Makefiles"
    cat "$scratch/configure.log" >&2
fi
if cmake --build "$build" -j 4 >"$scratch/build.log" 2>&1; then
    echo "ok: built with make"
else
    fail "building with make"
    tail -n 30 "$scratch/build.log" >&2
fi
for file in bin/VELK32.dll bin/VELKBAT.exe package/bin/VELK32.dll package/bin/VELKBAT.exe package/lib/VELK32.lib; do
    check "the make build made $file" test -s "$build/$file"
done

# The default options: only the compiler, windres and CMake are asked for.
plain="$scratch/plain"
if cmake -S "$root" -B "$plain" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELK32_BUILD_TESTS=OFF >"$scratch/plain.log" 2>&1; then
    echo "ok: configured at the default options"
else
    fail "configuring at the default options"
    cat "$scratch/plain.log" >&2
fi
for tool in VELK32_LLVM_DLLTOOL VELK32_CLANG_CL VELK32_LLD_LINK; do
    check "the default options look up no $tool" bash -c '! grep -q "^$1:" "$2"' - "$tool" "$plain/CMakeCache.txt"
done
check "the configuration says the import libraries are left out, and how to have them" \
    grep -q 'VELK32_IMPORT_LIBRARIES is OFF: no VELK32.lib or libVELK32.dll.a.*-DVELK32_IMPORT_LIBRARIES=ON' \
    "$scratch/plain.log"
finish
