#!/bin/bash
# The sources follow the project's .clang-format.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
mapfile -t sources < <(find VELK32 VELKBAT VELKVIEW startup tools tests bench examples -name '*.cpp' -o -name '*.h' -o -name '*.c' 2>/dev/null | sort)
check "clang-format finds nothing to change in ${#sources[@]} files" \
    clang-format --dry-run --Werror "${sources[@]}"
finish
