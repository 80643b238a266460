#!/bin/bash
# The library's folders are layers: text/ includes nothing else of ours, and
# cpu/ and winenv/ never include report/ (the driver and the exports);
# report/ may include them all. Every include that breaks
# this is named with its file and line. The check first runs over copies of
# the library with one bad include planted, so it is known to catch each kind.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

# The folder of ours that an include of FILE names (text, cpu, winenv,
# report, include, or . for the library's top), or nothing for a header of
# the system. A quoted include is looked up beside FILE first.
included_folder() {  # included_folder LIBRARY FILE KIND TARGET
    local library="$1" file="$2" kind="$3" target="$4" candidate found=""
    local candidates=("$library/$target" "$library/include/$target")
    if [ "$kind" = '"' ]; then candidates=("$(dirname "$file")/$target" "${candidates[@]}"); fi
    for candidate in "${candidates[@]}"; do
        if [ -f "$candidate" ]; then
            found="$(realpath --relative-to="$library" "$candidate")"
            break
        fi
    done
    # A path into one of our folders is ours even when the file is missing.
    if [ -z "$found" ] && [[ "$target" =~ ^(text|cpu|winenv|report|include)/ ]]; then found="$target"; fi
    case "$found" in
        "" | ../*) ;;
        */*) echo "${found%%/*}" ;;
        *) echo . ;;
    esac
}

# Prints "FILE:LINE: includes TARGET (RULE)" for every include under LIBRARY
# that crosses a layer the wrong way.
layer_faults() {  # layer_faults LIBRARY
    local library="$1" file number text kind target from to rule
    local pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
    while IFS=: read -r file number text; do
        [[ "$text" =~ $pattern ]] || continue
        kind="${BASH_REMATCH[1]}"
        target="${BASH_REMATCH[2]}"
        from="$(realpath --relative-to="$library" "$file")"
        from="${from%%/*}"
        to="$(included_folder "$library" "$file" "$kind" "$target")"
        rule=""
        if [ "$from" = text ] && [ -n "$to" ] && [ "$to" != text ]; then
            rule="text/ includes nothing of ours outside text/"
        elif [[ ( "$from" == cpu || "$from" == winenv ) && "$to" == report ]]; then
            rule="$from/ never includes report/"
        fi
        if [ -n "$rule" ]; then
            echo "$(basename "$library")/$(realpath --relative-to="$library" "$file"):$number: includes $target ($rule)"
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include' "$library" | sort)
}

# Each row: a file of the library, the include planted at its end, and the
# finding the check must print for it (after the file's name and line).
plants=(
    'cpu/serial_number_permission.cpp|#include "report/environment_report.h"|includes report/environment_report.h (cpu/ never includes report/)'
    'winenv/registry_key.h|#include <report/environment_report.h>|includes report/environment_report.h (winenv/ never includes report/)'
    'text/memory.cpp|#include "cpu/serial_number_permission.h"|includes cpu/serial_number_permission.h (text/ includes nothing of ours outside text/)'
    'text/report_text.h|#include "../winenv/registry_key.h"|includes ../winenv/registry_key.h (text/ includes nothing of ours outside text/)'
    'text/number_format.cpp|#include "velk32.h"|includes velk32.h (text/ includes nothing of ours outside text/)'
)
for row in "${plants[@]}"; do
    IFS='|' read -r file include finding <<<"$row"
    rm -rf "$scratch/VELK32"
    cp -r "$root/VELK32" "$scratch/VELK32"
    echo "$include" >>"$scratch/VELK32/$file"
    line="$(wc -l <"$scratch/VELK32/$file")"
    check "a planted '$include' in $file is named" \
        test "$(layer_faults "$scratch/VELK32")" = "VELK32/$file:$line: $finding"
done

# A header of the system, and text/'s own headers, are no fault.
rm -rf "$scratch/VELK32"
cp -r "$root/VELK32" "$scratch/VELK32"
printf '#include <windows.h>\n#include "text/memory.h"\n#include "report_text.h"\n' >>"$scratch/VELK32/text/outside_text.cpp"
check "text/ may include the system's headers and its own" test -z "$(layer_faults "$scratch/VELK32")"

faults="$(layer_faults "$root/VELK32")"
if [ -n "$faults" ]; then printf '%s\n' "$faults" >&2; fi
check "no include in VELK32/ crosses a layer the wrong way" test -z "$faults"

finish
