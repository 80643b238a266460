#!/bin/bash
# check_386_code.sh LIST IMAGE...
#
# Checks that PE images run on an 80386 with a 387: disassembles every
# executable section (the toolchain's objdump) and names, per function, each
# instruction that LIST does not hold, each MMX/SSE/AVX register, and each run
# of bytes that is no instruction at all. An instruction that LIST allows only
# in named functions (CPUID, RDTSC) is a fault anywhere else. Prints one line
# per function and instruction, and exits with 1 when there is any fault. A
# LIST that allows an instruction of a later processor is refused first, row
# by row.
# OBJDUMP names the toolchain's objdump.
set -euo pipefail
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"
if [ $# -lt 2 ]; then
    echo "usage: $0 LIST IMAGE..." >&2
    exit 2
fi
list="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
faults=0

# A row that would let a later processor's instruction pass is a fault of the
# list, not a licence: the names the 486, Pentium and Pentium Pro added, and
# CPUID or RDTSC without the one function that may hold it.
list_faults="$(awk '
    /^[[:space:]]*(#|$)/ { next }
    NF < 2 { printf "line %d: a row has a name and its suffixes (or -)\n", FNR; next }
    {
        n = 1; names[1] = $1
        if ($2 != "-") { k = split($2, suffixes, "/"); for (i = 1; i <= k; i++) names[++n] = $1 suffixes[i] }
        for (i = 1; i <= n; i++) {
            if (names[i] ~ /^(f?cmov|fu?comip?$|bswap|cmpxchg|xadd|invd|wbinvd|invlpg|rdmsr|wrmsr|rdpmc|sys(enter|exit|call|ret)|ud[012]?$|nop[lwq]|prefetch|emms|movd$|movq$|[ls]dmxcsr|[lsm]fence|fxsave|fxrstor|fisttp)/) {
                printf "line %d: %s is no 80386 or 387 instruction\n", FNR, names[i]
                next
            }
        }
        if (($1 == "cpuid" || $1 == "rdtsc") && NF < 3) printf "line %d: %s is allowed only in a function it names\n", FNR, $1
    }' "$list")"
if [ -n "$list_faults" ]; then
    while IFS= read -r line; do echo "$list: $line"; done <<<"$list_faults"
    exit 1
fi

for image in "$@"; do
    name="$(basename "$image")"
    # -d disassembles every section that may execute (objdump counts a
    # section as code by either flag, IMAGE_SCN_CNT_CODE or
    # IMAGE_SCN_MEM_EXECUTE); -C names C++ functions as their source does,
    # as the list's third column writes them.
    if ! "$objdump" -d -C --no-show-raw-insn "$image" >"$work/code.txt" 2>"$work/error" ||
        ! grep -q 'file format pei-i386$' "$work/code.txt"; then
        echo "$name: not a PE image for i386 ($(head -n 1 "$work/error"))"
        faults=$((faults + 1))
        continue
    fi
    # Without a symbol table objdump names code by its section alone, and no
    # function could be named.
    "$objdump" -t "$image" >"$work/symbols.txt"
    if ! grep -q '^\[' "$work/symbols.txt"; then
        echo "$name: has no symbols, so its functions cannot be named"
        faults=$((faults + 1))
        continue
    fi
    awk -v image="$name" -v list="$list" '
        BEGIN {
            while ((getline row < list) > 0) {
                if (row ~ /^[[:space:]]*(#|$)/) continue
                n = split(row, f, /[[:space:]]+/)
                allowed[f[1]] = 1
                if (f[2] != "-") {
                    split(f[2], suffixes, "/")
                    for (s in suffixes) allowed[f[1] suffixes[s]] = 1
                }
                if (n > 2) {
                    only = row
                    sub(/^[^[:space:]]+[[:space:]]+[^[:space:]]+[[:space:]]+/, "", only)
                    sub(/[[:space:]]+$/, "", only)
                    onlyIn[f[1]] = only
                }
            }
            split("lock rep repz repe repnz repne data16 data32 addr16 addr32 cs ds es fs gs ss", p, " ")
            for (i in p) prefix[p[i]] = 1
            function_ = "(before any symbol)"
        }
        function fault(text) {
            key = function_ SUBSEP text
            if (key in named) return
            named[key] = 1
            printf "%s: %s: %s\n", image, function_, text
            faults++
        }
        /^Disassembly of section / { section = $4; sub(/:$/, "", section); function_ = section; next }
        /^[0-9a-f]+ <.*>:$/ {
            function_ = $0
            sub(/^[0-9a-f]+ </, "", function_)
            sub(/>:$/, "", function_)
            # GNU ld places the constructor and destructor lists inside .text:
            # they are tables of pointers, not code.
            table = (function_ ~ /^_*[CD]TOR_LIST__$/ || function_ ~ /^\.[cd]tors/)
            next
        }
        table { next }
        /^[[:space:]]*[0-9a-f]+:\t/ {
            text = $0
            sub(/^[[:space:]]*[0-9a-f]+:\t/, "", text)
            n = split(text, word, /[[:space:]]+/)
            i = 1
            while (i < n && (word[i] in prefix)) i++
            mnemonic = word[i]
            if (mnemonic == "(bad)" || mnemonic == ".byte") { fault("bytes that are no instruction"); next }
            if (mnemonic in prefix) next
            if (!(mnemonic in allowed)) { fault(mnemonic ", which the 80386 and 387 lack"); next }
            if (mnemonic in onlyIn && onlyIn[mnemonic] != function_)
                fault(mnemonic ", outside " onlyIn[mnemonic])
            if (match(text, /%([xyz]?mm[0-9]+|k[0-7])/))
                fault(mnemonic " on " substr(text, RSTART, RLENGTH) ", a register the 80386 and 387 lack")
        }
        END { exit faults > 0 }' "$work/code.txt" || faults=$((faults + 1))
done

[ "$faults" -eq 0 ] || exit 1
