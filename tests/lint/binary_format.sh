#!/bin/bash
# The binaries are 32-bit PE files of the kind each is; the DLL exports by
# plain name and the programs import from it by name. Every image the build
# lists is checked against its row.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/product_images.sh"

# What each product image is: a DLL or a program, its subsystem (2 the
# window's, 3 the console's, which a DLL carries too), and the exports it
# imports from VELK32.dll (- for none).
#   Image          Kind  Subsystem  From VELK32.dll
expectations=(
    "VELK32.dll    dll   3          -"
    "VELKBAT.exe   exe   3          velk32_GetEnvironment"
    "VELKVIEW.exe  exe   2          velk32_GetEnvironment"
)
check_expectations_cover_the_images
read -ra images <<<"${PRODUCT_IMAGES:-}"

# The names an image imports from VELK32.dll, sorted, on one line; - for none.
velk32_imports_of() {  # velk32_imports_of DUMP
    local names
    names="$(sed -n '/DLL Name: VELK32.DLL/I,/^$/p' "$1" | sed -n 's/^\t[0-9a-f]*[[:space:]]\+[0-9]\+[[:space:]]\+//p' |
        sort | tr '\n' ' ')"
    echo "${names:--}"
}

for image in "${images[@]}"; do
    row="$(expectation_of "$image")" || continue
    read -r kind subsystem velk32_imports <<<"$row"
    dump="$scratch/$image.txt"
    "$OBJDUMP" -p "$BIN_DIR/$image" >"$dump"
    check "$image is PE32 for i386" grep -q 'file format pei-i386' "$dump"
    characteristics="$(sed -n 's/^Characteristics 0x\([0-9a-f]*\)$/\1/p' "$dump")"
    is_dll=$(((0x$characteristics & 0x2000) != 0))
    if [ "$kind" = dll ]; then
        check "$image is a DLL" test "$is_dll" = 1
    else
        check "$image is a program, no DLL" test "$is_dll" = 0
    fi
    check "$image has subsystem $subsystem" grep -Eq "^Subsystem[[:space:]]+0*$subsystem[[:space:]]" "$dump"
    check "$image imports ${velk32_imports} from VELK32.dll, by name" \
        test "$(velk32_imports_of "$dump")" = "${velk32_imports}$([ "$velk32_imports" = - ] || echo ' ')"
done

dll="$BIN_DIR/VELK32.dll"
"$OBJDUMP" -p "$dll" >"$scratch/dll.txt"
exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' "$scratch/dll.txt")"
check "velk32_GetEnvironment is exported undecorated" \
    grep -Eq '\] velk32_GetEnvironment$' <<<"$exports"
check "velk32_CopyToClipboard is exported undecorated" \
    grep -Eq '\] velk32_CopyToClipboard$' <<<"$exports"
for export in velk32_GetCpuid velk32_CpuidFunction velk32_flag; do
    check "$export is exported undecorated" grep -Eq "\\] $export\$" <<<"$exports"
done
check "no export carries a decoration" \
    bash -c '! grep -Eq "\] (_|.*@)" <<<"$1"' _ "$exports"

# Windows 95 has no GlobalMemoryStatusEx: importing it would keep the
# library from loading there, so it is looked up when the report runs.
dll_imports="$(sed -n '/DLL Name: KERNEL32.dll/I,/^$/p' "$scratch/dll.txt")"
check "VELK32.dll imports GlobalMemoryStatus from kernel32" \
    grep -Eq '[0-9]+ +GlobalMemoryStatus$' <<<"$dll_imports"
check "VELK32.dll does not import GlobalMemoryStatusEx" \
    bash -c '! grep -q GlobalMemoryStatusEx <<<"$1"' _ "$(sed -n '/Import Tables/,/Export Tables/p' "$scratch/dll.txt")"

finish
