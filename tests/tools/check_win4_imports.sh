#!/bin/bash
# check_win4_imports.sh [--dialogs DIALOG_LIST] LIST [IMAGE...]
#
# Checks PE images for what the loaders of Windows 95 and NT 4.0 need: machine
# i386, OS and subsystem version 4.0, an image base below 0x80000000 (the
# upper half is the system's on Windows 95), no TLS directory (neither loader
# sets up a DLL's static thread-local data when a program loads it), no
# shared section, base relocations in a DLL (it may not get its preferred
# base), and only imports that LIST holds, each by name and none
# delay-loaded. An image imports from Windows' own DLLs alone: KERNEL32,
# USER32, GDI32, ADVAPI32 and VERSION. A retail Windows 95 has no C runtime DLL, so
# msvcrt.dll is none of them. An image may also import from another image of
# the same call any name that one exports (VELKBAT.exe from VELK32.dll).
# With --dialogs, the images may also import the functions of DIALOG_LIST,
# whose rows name the standard dialogs' DLL, COMDLG32, alone: the window
# program is checked so, the library and the console program never.
# Prints one line per fault, naming the image and the import or field, and
# exits with 1 when there is any. Given no image, it checks the list alone.
# OBJDUMP names the toolchain's objdump.
set -euo pipefail
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"
dialog_list=""
if [ "${1:-}" = --dialogs ] && [ $# -ge 2 ]; then
    dialog_list="$2"
    shift 2
fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [--dialogs DIALOG_LIST] LIST [IMAGE...]" >&2
    exit 2
fi
list="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
faults=0

fault() {  # fault WHERE WHAT
    echo "$1: $2"
    faults=$((faults + 1))
}

system_dlls="KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll VERSION.dll"
dialog_dlls="COMDLG32.dll"

# read_list LIST DLLS -- the list's rows as "dll<TAB>function" (DLL names in
# lower case as the loader compares them) added to the allowed imports, each
# row naming one of DLLS. A row that claims a Windows newer than 95 or NT 4.0
# is a fault of the list, not a licence.
read_list() {
    local list_faults line
    list_faults="$(awk -v out="$work/allowed" -v own_dlls="$2" '
    BEGIN { n = split(tolower(own_dlls), names, " "); for (i = 1; i <= n; i++) own[names[i]] = 1 }
    /^[[:space:]]*(#|$)/ { next }
    NF != 4 { printf "line %d: a row has four columns: DLL, function, NT, 95/98/Me\n", FNR; next }
    !(tolower($1) in own) { printf "line %d: %s is not one of Windows\047 own DLLs (%s)\n", FNR, $1, own_dlls; next }
    {
        dll = tolower($1)
        nt_ok = ($3 == "3.1" || $3 == "3.5" || $3 == "3.51" || $3 == "4.0")
        w_ok = ($4 == "95")
        if (!nt_ok || !w_ok) {
            printf "line %d: %s!%s, with NT %s and %s, is not on both Windows 95 and NT 4.0\n", FNR, $1, $2, $3, $4
            next
        }
        if ((dll, $2) in seen) { printf "line %d: %s!%s is listed twice\n", FNR, $1, $2; next }
        seen[dll, $2] = 1
        print dll "\t" $2 >>out
    }' "$1")"
    if [ -n "$list_faults" ]; then
        while IFS= read -r line; do fault "$1" "$line"; done <<<"$list_faults"
    fi
}
touch "$work/allowed" "$work/images"
read_list "$list" "$system_dlls"
if [ -n "$dialog_list" ]; then
    read_list "$dialog_list" "$dialog_dlls"
    system_dlls="$system_dlls $dialog_dlls"
fi

# Read every image first: the exports of each are allowed imports for the
# others.
images=()
for image in "$@"; do
    name="$(basename "$image")"
    dump="$work/${#images[@]}.txt"
    if ! "$objdump" -p "$image" >"$dump" 2>"$work/error"; then
        fault "$name" "not a PE image for i386 ($(head -n 1 "$work/error"))"
        continue
    fi
    images+=("$image")
    tr '[:upper:]' '[:lower:]' <<<"$name" >>"$work/images"
    awk -v dll="$(tr '[:upper:]' '[:lower:]' <<<"$name")" '
        /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
        on && /^$/ { on = 0 }
        on { sub(/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]*/, ""); print dll "\t" $0 }
    ' "$dump" >>"$work/allowed"
done

check_headers() {  # check_headers NAME DUMP IMAGE
    grep -q 'file format pei-i386$' "$2" || fault "$1" "machine is not i386 ($(grep -m1 -o 'file format .*' "$2"))"
    local base
    base="$(awk '$1 == "ImageBase" { print $2; exit }' "$2")"
    if [ $((16#${base:-0})) -ge $((16#80000000)) ]; then fault "$1" "image base is $base, not below 80000000"; fi
    if awk '$1 == "Entry" && $2 == "9" && ($3 != "00000000" || $4 != "00000000") { found = 1 }
            END { exit !found }' "$2"; then
        fault "$1" "has a TLS directory"
    fi
    if grep -q '^[[:space:]]*DLL$' "$2" &&
        ! awk '$1 == "Entry" && $2 == "5" && $4 != "00000000" { found = 1 } END { exit !found }' "$2"; then
        fault "$1" "is a DLL without base relocations"
    fi
    local section
    while read -r section; do
        fault "$1" "section $section is shared"
    done < <("$objdump" -h "$3" | awk '$1 ~ /^[0-9]+$/ { name = $2; next } /SHARED/ { print name }')
    local field expected actual
    while read -r field expected; do
        actual="$(awk -v f="$field" '$1 == f { print $2; exit }' "$2")"
        [ "$actual" = "$expected" ] || fault "$1" "$field is ${actual:-missing}, not $expected"
    done <<'EOF'
MajorOSystemVersion    4
MinorOSystemVersion    0
MajorSubsystemVersion  4
MinorSubsystemVersion  0
EOF
}

# A delay-loaded import is no entry of the import table, so the list would not
# see it; MSVC's linker records such imports in data directory entry 13, GNU
# ld leaves that entry empty and only the descriptors' symbols show them.
check_delay_loads() {  # check_delay_loads NAME DUMP IMAGE
    if awk '$1 == "Entry" && $2 == "d" && ($3 != "00000000" || $4 != "00000000") { found = 1 }
            END { exit !found }' "$2"; then
        fault "$1" "has a delay-load import directory"
    fi
    local descriptor
    while read -r descriptor; do
        fault "$1" "delay-loads through ${descriptor}"
    done < <("$objdump" -t "$3" 2>/dev/null | grep -o '_DELAY_IMPORT_DESCRIPTOR_[[:alnum:]_]*$' | sort -u)
}

check_imports() {  # check_imports NAME DUMP
    local faults_text
    faults_text="$(awk -F'\t' -v allowed="$work/allowed" -v images="$work/images" -v own_dlls="$system_dlls" '
        BEGIN {
            while ((getline row <allowed) > 0) { split(row, f, "\t"); ok[f[1], f[2]] = 1 }
            n = split(tolower(own_dlls), names, " ")
            for (i = 1; i <= n; i++) own[names[i]] = 1
            while ((getline row <images) > 0) own[row] = 1
        }
        /^\tDLL Name: / {
            dll = substr($0, length("\tDLL Name: ") + 1)
            on = tolower(dll) in own
            if (!on) printf "imports %s, which is not one of Windows\047 own DLLs (%s)\n", dll, own_dlls
            next
        }
        on && /^$/ { on = 0 }
        on && /^\t[0-9a-f]+\t/ {
            split($3, entry, " ")
            if (entry[2] == "<none>") { printf "imports %s by ordinal %s, not by name\n", dll, entry[1]; next }
            if (!((tolower(dll), entry[2]) in ok))
                printf "imports %s!%s, which is not on the list of Windows 95 and NT 4.0\n", dll, entry[2]
        }' "$2")"
    local line
    while IFS= read -r line; do
        if [ -n "$line" ]; then fault "$1" "$line"; fi
    done <<<"$faults_text"
}

for i in "${!images[@]}"; do
    name="$(basename "${images[$i]}")"
    check_headers "$name" "$work/$i.txt" "${images[$i]}"
    check_delay_loads "$name" "$work/$i.txt" "${images[$i]}"
    check_imports "$name" "$work/$i.txt"
done

[ "$faults" -eq 0 ] || exit 1
