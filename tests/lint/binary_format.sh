#!/bin/bash
# The binaries are 32-bit PE files; the DLL exports by plain name and the
# program imports from it by name.
source "$(dirname "$0")/../e2e/lib.sh"

dll="$BIN_DIR/VELK32.dll"
exe="$BIN_DIR/VELKBAT.exe"
"$OBJDUMP" -p "$dll" >"$scratch/dll.txt"
"$OBJDUMP" -p "$exe" >"$scratch/exe.txt"

check "VELK32.dll is PE32 for i386" grep -q 'file format pei-i386' "$scratch/dll.txt"
check "VELKBAT.exe is PE32 for i386" grep -q 'file format pei-i386' "$scratch/exe.txt"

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

imports="$(sed -n '/DLL Name: VELK32.DLL/I,/^$/p' "$scratch/exe.txt")"
check "VELKBAT.exe imports velk32_GetEnvironment from VELK32.dll by name" \
    grep -Eq '[0-9]+ +velk32_GetEnvironment$' <<<"$imports"

# The window program: a window (GUI) subsystem image, which imports the
# report export by name and no C runtime.
"$OBJDUMP" -p "$BIN_DIR/VELKVIEW.exe" >"$scratch/view.txt"
check "VELKVIEW.exe is PE32 for i386" grep -q 'file format pei-i386' "$scratch/view.txt"
check "VELKVIEW.exe is a window program" grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' "$scratch/view.txt"
imports="$(sed -n '/DLL Name: VELK32.DLL/I,/^$/p' "$scratch/view.txt")"
for export in velk32_GetEnvironment; do
    check "VELKVIEW.exe imports $export from VELK32.dll by name" grep -Eq "[0-9]+ +$export\$" <<<"$imports"
done
check "VELKVIEW.exe imports from Windows' DLLs and VELK32.dll alone" \
    test "$(grep -o 'DLL Name: .*' "$scratch/view.txt" | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')" = \
    "DLL NAME: COMDLG32.DLL DLL NAME: GDI32.DLL DLL NAME: KERNEL32.DLL DLL NAME: USER32.DLL DLL NAME: VELK32.DLL "

finish
