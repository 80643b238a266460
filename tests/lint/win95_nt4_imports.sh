#!/bin/bash
# The product's images, as the build lists them (VELK32.dll, VELKBAT.exe and
# VELKVIEW.exe), load on Windows 95 and NT 4.0: they import from Windows'
# own DLLs alone (the window program from the standard dialogs' DLL
# besides), every import is on the list of functions
# both systems have, by name, none delay-loaded, and the PE headers ask for
# Windows 4.0 on i386 with nothing either loader cannot do. Wine loads
# whatever it implements, so only this check can tell. Images broken on
# purpose show that it names each fault.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
checker="$root/tests/tools/check_win4_imports.sh"
list="$root/tests/fixtures/win95_nt4_imports.txt"
dialog_list="$root/tests/fixtures/win95_nt4_dialog_imports.txt"

source "$(dirname "$0")/product_images.sh"

# What each product image imports from, and whether it may import the
# standard dialogs (the window program alone).
#   Image          Dialogs  DLLs it imports from
expectations=(
    "VELK32.dll    -        ADVAPI32.DLL GDI32.DLL KERNEL32.DLL USER32.DLL VERSION.DLL"
    "VELKBAT.exe   -        KERNEL32.DLL VELK32.DLL"
    "VELKVIEW.exe  dialogs  COMDLG32.DLL GDI32.DLL KERNEL32.DLL USER32.DLL VELK32.DLL"
)
check_expectations_cover_the_images
read -ra images <<<"${PRODUCT_IMAGES:-}"

# The product's other DLLs go along with each image: the checker takes its
# imports from them from their exports.
other_dlls() {  # other_dlls IMAGE
    local image
    for image in "${images[@]}"; do
        if [[ "$image" == *.dll && "$image" != "$1" ]]; then echo "$BIN_DIR/$image"; fi
    done
}

dlls_of() { "$OBJDUMP" -p "$1" | sed -n 's/^\tDLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' '; }
for image in "${images[@]}"; do
    row="$(expectation_of "$image")" || continue
    read -r dialogs dlls <<<"$row"
    mapfile -t along < <(other_dlls "$image")
    if [ "$dialogs" = dialogs ]; then
        check "$image imports only what Windows 95 and NT 4.0 have and the standard dialogs' functions, with 4.0 headers" \
            bash "$checker" --dialogs "$dialog_list" "$list" "$BIN_DIR/$image" "${along[@]}"
    else
        check "$image imports only what Windows 95 and NT 4.0 both have, with 4.0 headers" \
            bash "$checker" "$list" "$BIN_DIR/$image" "${along[@]}"
    fi
    check "$image imports from $dlls alone" test "$(dlls_of "$BIN_DIR/$image")" = "$dlls "
done

not_listed="which is not on the list of Windows 95 and NT 4.0"
not_own="which is not one of Windows' own DLLs (KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll VERSION.dll)"

refuses "without the dialogs' list, the standard dialogs' DLL is named" \
    "VELKVIEW.exe: imports COMDLG32.DLL, $not_own" bash "$checker" "$list" "$BIN_DIR/VELKVIEW.exe" "$BIN_DIR/VELK32.dll"
{
    cat "$dialog_list"
    echo "USER32.dll     MessageBoxA                     3.1   95"
} >"$scratch/dialogs.txt"
refuses "the dialogs' list names the standard dialogs' DLL alone" \
    "$scratch/dialogs.txt: line $(($(wc -l <"$dialog_list") + 1)): USER32.dll is not one of Windows' own DLLs (COMDLG32.dll)" \
    bash "$checker" --dialogs "$scratch/dialogs.txt" "$list"

refuses "newer, unlisted, ordinal and delay-loaded imports and the C runtime DLL are each named, allowed ones are not" "\
pe_newer_imports.dll: imports KERNEL32.dll!GetTickCount64, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll!IsDebuggerPresent, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll!GlobalMemoryStatusEx, $not_listed
pe_newer_imports.dll: imports USER32.dll!MonitorFromWindow, $not_listed
pe_newer_imports.dll: imports ADVAPI32.dll!RegGetValueA, $not_listed
pe_newer_imports.dll: imports msvcrt.dll, $not_own
pe_newer_imports.dll: imports VERSION.dll!GetFileVersionInfoSizeW, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll by ordinal 300, not by name
pe_newer_imports.dll: delay-loads through _DELAY_IMPORT_DESCRIPTOR_libuser32_delay_loaded_a" \
    bash "$checker" "$list" "$BIN_DIR/pe_newer_imports.dll"

refuses "PE headers that ask for Windows 6.0 are named" "\
pe_nt6_headers.dll: MajorOSystemVersion is 6, not 4
pe_nt6_headers.dll: MajorSubsystemVersion is 6, not 4" \
    bash "$checker" "$list" "$BIN_DIR/pe_nt6_headers.dll"

# The product DLL with one field changed: the machine (COFF header, 4 bytes
# after the PE signature), then the delay-load directory (data directory entry
# 13 of the 32-bit optional header).
pe_offset="$(od -An -tu4 -j60 -N4 "$BIN_DIR/VELK32.dll" | tr -d ' ')"
mkdir "$scratch/amd64" "$scratch/delay"
cp "$BIN_DIR/VELK32.dll" "$scratch/amd64/VELK32.dll"
printf '\x64\x86' | dd of="$scratch/amd64/VELK32.dll" bs=1 seek=$((pe_offset + 4)) conv=notrunc status=none
bash "$checker" "$list" "$scratch/amd64/VELK32.dll" >"$scratch/amd64.txt" 2>&1 || true
check "a DLL for another machine is refused" grep -q '^VELK32.dll: not a PE image for i386 ' "$scratch/amd64.txt"

cp "$BIN_DIR/VELK32.dll" "$scratch/delay/VELK32.dll"
printf '\x00\x10\x00\x00\x40\x00\x00\x00' |
    dd of="$scratch/delay/VELK32.dll" bs=1 seek=$((pe_offset + 24 + 96 + 13 * 8)) conv=notrunc status=none
refuses "a delay-load import directory is named" \
    "VELK32.dll: has a delay-load import directory" bash "$checker" "$list" "$scratch/delay/VELK32.dll"

# More of the product DLL's fields, one changed per copy: where in the file
# (from the optional header, or from the first section header), its new
# bytes, and the one fault the check must name.
optional=$((pe_offset + 24))
sections=$((optional + $(od -An -tu2 -j$((pe_offset + 20)) -N2 "$BIN_DIR/VELK32.dll" | tr -d ' ')))
while IFS='|' read -r what offset bytes expected; do
    mkdir "$scratch/$what"
    cp "$BIN_DIR/VELK32.dll" "$scratch/$what/VELK32.dll"
    printf "$bytes" | dd of="$scratch/$what/VELK32.dll" bs=1 seek=$((offset)) conv=notrunc status=none
    refuses "$expected" "VELK32.dll: $expected" bash "$checker" "$list" "$scratch/$what/VELK32.dll"
done <<'EOF'
tls|optional + 96 + 9 * 8|\x00\x20\x00\x00\x18\x00\x00\x00|has a TLS directory
relocations|optional + 96 + 5 * 8|\x00\x00\x00\x00\x00\x00\x00\x00|is a DLL without base relocations
base|optional + 28|\x00\x00\x00\x80|image base is 80000000, not below 80000000
shared|sections + 40 + 36|\x40\x00\x00\xd0|section .data is shared
os|optional + 40|\x05\x00|MajorOSystemVersion is 5, not 4
subsystem|optional + 50|\x01\x00|MinorSubsystemVersion is 1, not 0
EOF

# A list that claims newer functions, or one twice, is refused row by row, so
# the list cannot grow past Windows 95 and NT 4.0 unnoticed.
lines="$(wc -l <"$list")"
{
    cat "$list"
    echo "KERNEL32.dll   GlobalMemoryStatusEx            5.0   -"
    echo "KERNEL32.dll   IsDebuggerPresent               4.0   98"
    echo "USER32.dll     wsprintfA                       3.1   95"
    echo "USER32.dll     MessageBoxA"
    echo "msvcrt.dll     strlen                          4.0   98"
} >"$scratch/list.txt"
refuses "list rows beyond Windows 95 and NT 4.0 are refused" "\
$scratch/list.txt: line $((lines + 1)): KERNEL32.dll!GlobalMemoryStatusEx, with NT 5.0 and -, is not on both Windows 95 and NT 4.0
$scratch/list.txt: line $((lines + 2)): KERNEL32.dll!IsDebuggerPresent, with NT 4.0 and 98, is not on both Windows 95 and NT 4.0
$scratch/list.txt: line $((lines + 3)): USER32.dll!wsprintfA is listed twice
$scratch/list.txt: line $((lines + 4)): a row has four columns: DLL, function, NT, 95/98/Me
$scratch/list.txt: line $((lines + 5)): msvcrt.dll is not one of Windows' own DLLs (KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll VERSION.dll)" \
    bash "$checker" "$scratch/list.txt"

finish
