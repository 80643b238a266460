#!/bin/bash
# The C examples of docs/exports.md are programs that work: each c block
# compiles against velk32.h with warnings as errors, links against the
# import library, and runs under Wine beside VELK32.dll to exit status 0.
# Between them they call every export of the .def file. CC and IMPORT_LIB
# come from CTest.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
doc="$root/docs/exports.md"

# The README's exports table shows a call of each export in its last
# column: together, the body of one more program, which must compile and
# link too (it is not run: it would put a report on the clipboard).
awk -F'|' '/^\| `velk32_/ { cell = $3; gsub(/^ *`|` *$/, "", cell); print "    " cell }' \
    "$root/README.md" >"$scratch/readme_calls.txt"
{
    printf '#include <windows.h>\n#include "velk32.h"\n\nint main(void) {\n'
    cat "$scratch/readme_calls.txt"
    printf '    (void)tenths; (void)copied; (void)signature; (void)ver; (void)platform;\n'
    printf '    (void)comctl; (void)ie; (void)shell; (void)r;\n    return 0;\n}\n'
} >"$scratch/readme_calls.c"

# One file per block, named after the line its fence opens on.
awk -v dir="$scratch" '
    /^```c$/ { file = sprintf("%s/example_line%03d.c", dir, NR + 1); next }
    /^```/ && file != "" { close(file); file = ""; next }
    file != "" { print > file }
' "$doc"
mapfile -t examples < <(find "$scratch" -name 'example_line*.c' | sort)
check "docs/exports.md holds C examples (${#examples[@]})" test "${#examples[@]}" -gt 0

cat "${examples[@]}" /dev/null >"$scratch/all_examples.txt"
mapfile -t exports < <(sed -n '/^EXPORTS/,$p' "$root/VELK32/velk32.def" | awk 'NR > 1 && NF { print $1 }')
check "the .def file names exports" test "${#exports[@]}" -gt 0
for name in "${exports[@]}"; do
    check "an example calls $name" grep -Eq "\\b$name *\\(" "$scratch/all_examples.txt"
done

cp "$BIN_DIR/VELK32.dll" "$scratch/"
for source in "${examples[@]}"; do
    example="$(basename "$source" .c)"
    program="$scratch/$example.exe"
    if ! "$CC" -Wall -Wextra -Werror -I "$root/VELK32/include" -o "$program" "$source" "$IMPORT_LIB"; then
        fail "$example compiles and links"
        continue
    fi
    echo "ok: $example compiles and links"
    status=0
    "$WINE_RUN" "$program" >"$scratch/$example.out" 2>"$scratch/$example.err" || status=$?
    check "$example runs under Wine with exit status 0 (got $status)" test "$status" -eq 0
done

for name in "${exports[@]}"; do
    check "the README's table shows a call of $name" grep -Eq "\\b$name *\\(" "$scratch/readme_calls.txt"
done
check "the README's calls compile and link" \
    "$CC" -Wall -Wextra -Werror -I "$root/VELK32/include" -o "$scratch/readme_calls.exe" \
    "$scratch/readme_calls.c" "$IMPORT_LIB"

# The report example prints the report itself: its version line first.
first="$(grep -l 'velk32_GetEnvironment' "${examples[@]}" | head -n 1)"
check "the report example prints the report" \
    grep -q '^VELK32.DLL ver\.' "$scratch/$(basename "$first" .c).out"
finish
