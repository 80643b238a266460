#!/bin/bash
# cmake/velk32_version.cmake takes only the versions that the report's first
# line can show, major.MM.BB: it is configured here, alone, under versions
# other than the project's, since the project's own never reaches the edges.
# Each row: the version, then the first line it configures, or "refused".
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

rows=(
    "4.0.0.2     VELK32.DLL ver.4.00.02"
    "5.7.0.3     VELK32.DLL ver.5.07.03"
    "4.99.0.99   VELK32.DLL ver.4.99.99"
    "12.10.0.10  VELK32.DLL ver.12.10.10"
    "4.100.0.2   refused"
    "4.0.0.100   refused"
    "4.0.1.2     refused"
    "4.0.0       refused"
)
for row in "${rows[@]}"; do
    read -r version expected <<<"$row"
    project="$scratch/$version"
    mkdir -p "$project"
    cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.24)
project(VersionRange VERSION $version LANGUAGES NONE)
include("$root/cmake/velk32_version.cmake")
CMAKE
    if cmake -S "$project" -B "$project/build" >"$project/configure.log" 2>&1; then
        line="$(sed -n 's/^#define VELK32_REPORT_VERSION_LINE "\(.*\)"$/\1/p' "$project/build/version/velk32_version.h")"
        if [ "$expected" = refused ]; then
            fail "version $version is refused, but it configured the first line '$line'"
        else
            check "version $version gives the first line '$expected'" test "$line" = "$expected"
        fi
    else
        check "version $version is refused, saying which versions it takes" \
            bash -c '[ "$1" = refused ] && grep -q "the version is major.minor.0.build" "$2"' - "$expected" \
            "$project/configure.log"
    fi
done
finish
