#!/bin/bash
# VELK32.dll, VELKBAT.exe and VELKVIEW.exe load on Windows 95 and NT 4.0:
# every import is on the list of functions both systems have (for the window
# program, the list of the standard dialogs' functions besides), by name,
# none delay-loaded, and the PE headers ask for Windows 4.0 on i386. Wine loads whatever it implements, so
# only this check can tell. Images broken on purpose show that it names each
# fault.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
checker="$root/tests/e2e/check_win4_imports.sh"
list="$root/tests/fixtures/win95_nt4_imports.txt"
dialog_list="$root/tests/fixtures/win95_nt4_dialog_imports.txt"

# refuses NAME EXPECTED ARGS... -- the checker fails on ARGS and prints exactly
# the lines of EXPECTED, in any order.
refuses() {
    local what="$1" expected="$2" rc=0
    shift 2
    bash "$checker" "$@" >"$scratch/out" 2>&1 || rc=$?
    if [ "$rc" -ne 1 ]; then
        fail "$what: the check exited with $rc, not 1"
        cat "$scratch/out" >&2
        return
    fi
    if diff <(sort <<<"$expected") <(sort "$scratch/out") >"$scratch/diff"; then
        echo "ok: $what"
    else
        fail "$what: other faults named than expected (< expected, > named)"
        cat "$scratch/diff" >&2
    fi
}

check "VELK32.dll and VELKBAT.exe import only what Windows 95 and NT 4.0 both have, with 4.0 headers" \
    bash "$checker" "$list" "$BIN_DIR/VELK32.dll" "$BIN_DIR/VELKBAT.exe"
not_listed="which is not on the list of Windows 95 and NT 4.0"
cat "$list" "$dialog_list" >"$scratch/with_dialogs.txt"
check "VELKVIEW.exe imports only that and the standard dialogs' functions, with 4.0 headers" \
    bash "$checker" "$scratch/with_dialogs.txt" "$BIN_DIR/VELKVIEW.exe" "$BIN_DIR/VELK32.dll"
# The dialogs' list is the window program's alone.
refuses "the standard dialogs' functions are named in a program checked against the first list" "\
VELKVIEW.exe: imports COMDLG32.DLL!CommDlgExtendedError, $not_listed
VELKVIEW.exe: imports COMDLG32.DLL!GetSaveFileNameA, $not_listed" \
    "$list" "$BIN_DIR/VELKVIEW.exe" "$BIN_DIR/VELK32.dll"

refuses "newer, unlisted, ordinal and delay-loaded imports are each named, allowed ones are not" "\
pe_newer_imports.dll: imports KERNEL32.dll!GetTickCount64, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll!IsDebuggerPresent, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll!GlobalMemoryStatusEx, $not_listed
pe_newer_imports.dll: imports USER32.dll!MonitorFromWindow, $not_listed
pe_newer_imports.dll: imports ADVAPI32.dll!RegGetValueA, $not_listed
pe_newer_imports.dll: imports msvcrt.dll!_aligned_malloc, $not_listed
pe_newer_imports.dll: imports VERSION.dll!GetFileVersionInfoSizeA, $not_listed
pe_newer_imports.dll: imports KERNEL32.dll by ordinal 300, not by name
pe_newer_imports.dll: delay-loads through _DELAY_IMPORT_DESCRIPTOR_libuser32_delay_loaded_a" \
    "$list" "$BIN_DIR/pe_newer_imports.dll"

refuses "PE headers that ask for Windows 6.0 are named" "\
pe_nt6_headers.dll: MajorOSystemVersion is 6, not 4
pe_nt6_headers.dll: MajorSubsystemVersion is 6, not 4" \
    "$list" "$BIN_DIR/pe_nt6_headers.dll"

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
    "VELK32.dll: has a delay-load import directory" "$list" "$scratch/delay/VELK32.dll"

# A list that claims newer functions, or one twice, is refused row by row, so
# the list cannot grow past Windows 95 and NT 4.0 unnoticed.
lines="$(wc -l <"$list")"
{
    cat "$list"
    echo "KERNEL32.dll   GlobalMemoryStatusEx            5.0   -"
    echo "KERNEL32.dll   IsDebuggerPresent               4.0   98"
    echo "USER32.dll     wsprintfA                       3.1   95"
    echo "USER32.dll     MessageBoxA"
} >"$scratch/list.txt"
refuses "list rows beyond Windows 95 and NT 4.0 are refused" "\
$scratch/list.txt: line $((lines + 1)): KERNEL32.dll!GlobalMemoryStatusEx, with NT 5.0 and -, is not on both Windows 95 and NT 4.0
$scratch/list.txt: line $((lines + 2)): KERNEL32.dll!IsDebuggerPresent, with NT 4.0 and 98, is not on both Windows 95 and NT 4.0
$scratch/list.txt: line $((lines + 3)): USER32.dll!wsprintfA is listed twice
$scratch/list.txt: line $((lines + 4)): a row has four columns: DLL, function, NT, 95/98/Me" \
    "$scratch/list.txt"

finish
