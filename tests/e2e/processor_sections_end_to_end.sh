#!/bin/bash
# VELKBAT.exe on this machine's real processor under Wine: the CPUID detail
# lines say what this processor's CPUID answers (read here by velk-record,
# one raw leaf at a time, and formatted by this script), the clock line is
# measured, and the cache and flag blocks follow in their places.
source "$(dirname "$0")/lib.sh"

"$WINE_RUN" "$BIN_DIR/velk-record.exe" | tr -d '\r' >"$scratch/leaves.txt"
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/report.out"
tr -d '\r' <"$scratch/report.out" | iconv -f CP932 -t UTF-8 >"$scratch/report.txt"

# leaf LEAF N: register N (1 EAX .. 4 EDX) of the leaf's first answer, as a
# number; 0 for a leaf the processor does not list.
leaf() {
    local value
    value="$(awk -v leaf="$1" -v n="$2" '$2 == leaf ":" { split($3, r, "-"); print r[n]; exit }' \
        "$scratch/leaves.txt")"
    echo $((16#${value:-0}))
}
# Four register bytes, lowest first, as CPUID spells its texts.
register_text() {
    local i
    for i in 0 1 2 3; do printf "\\x$(printf %02x $((($1 >> (8 * i)) & 0xFF)))"; done
}

highest=$(leaf 00000000 1)
signature=$(leaf 00000001 1)
leaf1_ebx=$(leaf 00000001 2)
features=$(leaf 00000001 4)
extended=$(leaf 80000000 1)
vendor="$(register_text $(leaf 00000000 2))$(register_text $(leaf 00000000 4))$(register_text $(leaf 00000000 3))"
check "this processor reports a signature" test "$signature" -ne 0

{
    printf 'CPUID        :%04xh\n' "$signature"
    printf 'ベンダーID   :%s\n' "$vendor"
    printf '標準CPUID関数:00000000h - %08xh\n' "$highest"
    [ "$extended" -gt $((0x80000000)) ] && printf '拡張CPUID関数:80000000h - %08xh\n' "$extended"
    [ $(((features >> 28) & 1)) -eq 1 ] && printf '仮想プロセッサの個数:%u\n' $(((leaf1_ebx >> 16) & 0xFF))
} >"$scratch/expected.txt"

# The detail block: after the processor line (and the count line) up to
# the first empty line. The brand index line depends on how the processor
# was named, and the clock is checked on its own.
awk 'NR > 4 && /^$/ { exit } NR > 4 && !/^プロセッサ数 :/' "$scratch/report.txt" >"$scratch/details.txt"
grep -v -e '^Brand ID     :' -e '^CPUクロック  :' "$scratch/details.txt" >"$scratch/reported.txt" || true
check "the detail lines are those of this processor's CPUID, in order" \
    diff "$scratch/expected.txt" "$scratch/reported.txt"
check "no serial number line without the permission" bash -c '! grep -q "^シリアル番号" "$1"' _ "$scratch/details.txt"

clock="$(grep '^CPUクロック  :' "$scratch/details.txt" || true)"
echo "this machine: $clock"
if [ $(((features >> 4) & 1)) -eq 1 ]; then
    check "one clock line, MHz with tenths" grep -Eq '^CPUクロック  :[0-9]+\.[0-9] MHz$' <<<"$clock"
    check "the clock line stands between the vendor and the standard range lines" \
        test "$(grep -A1 '^ベンダーID   :' "$scratch/details.txt" | tail -n 1)" = "$clock"
    # The host's own idea of the clock, with the same broad factor of 3
    # as the export's own test.
    host_mhz="$(awk -F: '/^cpu MHz/ { v = int($2); if (v > m) m = v } END { print m + 0 }' /proc/cpuinfo 2>/dev/null || echo 0)"
    mhz="$(sed -E 's/^CPUクロック  :([0-9]+)\..*/\1/' <<<"$clock")"
    if [ "$host_mhz" -gt 0 ] && grep -Eq '^[0-9]+$' <<<"$mhz"; then
        check "the clock is within a factor of 3 of the host's $host_mhz MHz" \
            test $((mhz * 3)) -ge "$host_mhz" -a "$mhz" -le $((host_mhz * 3))
    fi
fi

# The blocks that follow, each after an empty line, before the Windows line.
section="$(sed -n '5,/^OSバージョン :/p' "$scratch/report.txt")"
if [ "$highest" -ge 2 ]; then
    check "the cache information heading" grep -qx 'キャッシュ情報:' <<<"$section"
fi
if [ "$extended" -gt $((0x80000001)) ]; then
    check "the flag table in two columns" grep -Eq '^\[CPUID標準機能フラグ\] {18}\[CPUID拡張機能フラグ' <<<"$section"
else
    check "the flag table in one column" grep -qx '\[CPUID標準機能フラグ\]' <<<"$section"
fi
# The block of leaf 1 ECX and leaf 7 EBX after the table, where either sets
# a bit: its right column where leaf 0 names leaf 7.
ecx=$(leaf 00000001 3)
leaf7_ebx=0
[ "$highest" -ge 7 ] && leaf7_ebx=$(leaf 00000007 2)
rows=32
if [ "$ecx" -ne 0 ] || [ "$leaf7_ebx" -ne 0 ]; then
    rows=64
    if [ "$highest" -ge 7 ]; then
        check "the flag block in two columns" grep -Eqx '\[CPUID標準機能フラグ\(ECX\)\] {13}\[CPUID構造化拡張機能フラグ\(EBX\)\]' <<<"$section"
    else
        check "the flag block in one column" grep -qx '\[CPUID標準機能フラグ(ECX)\]' <<<"$section"
    fi
    check "SSE3 as leaf 1 ECX bit 0 says" grep -Eq "^ 0-ストリーミングSIMD拡張命令3 +:$((ecx & 1))" <<<"$section"
else
    check "no flag block" bash -c '! grep -q "(ECX)" <<<"$1"' _ "$section"
fi
check "$rows flag rows, bit 0 to 31" test "$(grep -Ec '^[ 0-9][0-9]-' <<<"$section")" -eq "$rows"
check "an empty line, then the Windows line" \
    test "$(grep -B1 '^OSバージョン :' <<<"$section" | head -n 1)" = ""

finish
