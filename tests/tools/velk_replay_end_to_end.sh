#!/bin/bash
# velk-replay and velk-record run for real under Wine.
#   velk_replay_end_to_end.sh FIXTURES CORPUS
source "$(dirname "$0")/../e2e/lib.sh"
fixtures="$1"
corpus="$2"
replay="$BIN_DIR/velk-replay.exe"

label="$(cp932_hex 'プロセッサ   :')"

# replay DUMP: runs the tool, keeping its output, errors and status. The
# dumps by their Windows paths, which the tool's ANSI calls can name in any
# folder (lib.sh).
replay() {
    local arg args=()
    for arg in "$@"; do
        if [[ $arg == /* ]]; then args+=("$(winepath_of "$arg")"); else args+=("$arg"); fi
    done
    status=0
    "$WINE_RUN" "$replay" "${args[@]}" >"$scratch/out" 2>"$scratch/err" || status=$?
}
first_line() { head -n 1 "$scratch/out" | tr -d '\n' | hex; }

# The report's own bytes: every line break CR LF, never doubled by text mode.
check_form() {
    local what="$1"
    check "$what: ends with CR LF" test "$(tail -c 2 "$scratch/out" | hex)" = "0d 0a"
    check "$what: no LF without its CR" test "$(tr -cd '\n' <"$scratch/out" | wc -c)" -eq \
        "$(grep -c $'\r$' "$scratch/out")"
    check "$what: no CR CR LF" bash -c '! od -An -v -tx1 "$1" | tr -s " \n" " " | grep -q "0d 0d 0a"' _ \
        "$scratch/out"
}

replay "$fixtures/amd_k5_model0.txt"
check "AMD-K5 model 0: exit status 0" test "$status" -eq 0
check "AMD-K5 model 0: named by the tables" \
    test "$(first_line)" = "$label $(cp932_hex 'AMD-K5') 0d"
check_form "AMD-K5 model 0"

replay "$fixtures/unknown_family7.txt"
check "family 7: the unidentified name in code page 932" \
    test "$(first_line)" = "$label $(cp932_hex '不明') 0d"
check_form "family 7"

replay "$fixtures/padded_brand.txt"
check "brand string: leading blanks skipped, trailing kept" \
    test "$(first_line)" = "$label $(cp932_hex 'VELK Test CPU  ') 0d"

# A lead byte that ends the brand would take the line's CR with it.
replay "$fixtures/brand_lead_byte.txt"
check "brand string ending in a lead byte: the byte shows as '?', the CR stays" \
    test "$(first_line)" = "$label $(cp932_hex 'ABC?') 0d"
check "brand string ending in a lead byte: the section reads as code page 932" \
    iconv -f CP932 -t UTF-8 "$scratch/out" -o /dev/null
check_form "brand string ending in a lead byte"

# The serial number only with the permission, right after the signature;
# the rest of the section the same either way.
serial_line="$(cp932_hex 'シリアル番号 :0000-0673-0001-2345-89AB-CDEF')"
replay "$fixtures/serial_number.txt"
cp "$scratch/out" "$scratch/without_serial"
check "serial number fixture: no serial number line without --serial" \
    bash -c '! grep -q "^$1" <(tr -d "\r" <"$2" | iconv -f CP932 -t UTF-8)' _ 'シリアル番号' "$scratch/out"
replay --serial "$fixtures/serial_number.txt"
check "--serial: exit status 0" test "$status" -eq 0
check "--serial: the serial number line follows the CPUID line" \
    test "$(sed -n 2,3p "$scratch/out" | tr -d '\r\n' | hex)" = "$(cp932_hex 'CPUID        :0673h') $serial_line"
check "--serial: nothing else changes" \
    cmp -s <(sed 3d "$scratch/out") "$scratch/without_serial"
check "serial number fixture: its cache lines" \
    grep -q $'^   統合キャッシュ, 32 byte cache line, 4-way set associative, 512K\r$' \
    <(iconv -f CP932 -t UTF-8 "$scratch/out")
check_form "serial number fixture"

# Asked for help: the usage and what the tool does on standard output.
replay --help
check "--help: status 0" test "$status" -eq 0
check "--help: the usage first" test "$(head -n 1 "$scratch/out" | tr -d '\r')" = \
    "usage: velk-replay [--serial] DUMPFILE"
check "--help: says what --serial does" grep -q -- '--serial  give the library the serial number permission' \
    "$scratch/out"
check "--help: nothing on standard error" test ! -s "$scratch/err"

# Bad input: a clear message on standard error, nothing on standard output.
replay
check "no argument: status 2" test "$status" -eq 2
check "no argument: usage" grep -q '^usage: velk-replay \[--serial\] DUMPFILE' "$scratch/err"
replay --serial
check "--serial without a dump: status 2" test "$status" -eq 2
replay --serial "$fixtures/serial_number.txt" extra
check "a word after the dump: status 2" test "$status" -eq 2

replay "$fixtures/absent.txt"
check "missing file: status 1" test "$status" -eq 1
check "missing file: says so" grep -q "^velk-replay: cannot open .*absent.txt" "$scratch/err"
check "missing file: no output" test ! -s "$scratch/out"

replay "$fixtures/no_leaf0.txt"
check "no leaf 0: status 1" test "$status" -eq 1
check "no leaf 0: says so" grep -q "no_leaf0.txt: no leaf 0" "$scratch/err"
check "no leaf 0: no output" test ! -s "$scratch/out"

replay "$fixtures/bad_line.txt"
check "bad line: status 1" test "$status" -eq 1
check "bad line: names the line" grep -q "line 2 is not a CPUID line: EAX=00000543" "$scratch/err"

# velk-record: its help, and no argument taken silently.
record() {
    status=0
    "$WINE_RUN" "$BIN_DIR/velk-record.exe" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
}
record --help
check "velk-record --help: status 0" test "$status" -eq 0
check "velk-record --help: the usage first" test "$(head -n 1 "$scratch/out" | tr -d '\r')" = \
    "usage: velk-record > DUMPFILE"
check "velk-record --help: says what it writes" grep -q 'CPUID leaves of this machine' "$scratch/out"
check "velk-record --help: nothing on standard error" test ! -s "$scratch/err"
record this-machine.txt
check "velk-record with an argument: status 2" test "$status" -eq 2
check "velk-record with an argument: usage on standard error" grep -q '^usage: velk-record' "$scratch/err"
check "velk-record with an argument: no dump" test ! -s "$scratch/out"
# A dump that cannot be written is a failure, whichever write fails: a
# full disk refuses every one, the help's and the leaves' alike.
for args in "" --help; do
    status=0
    "$WINE_RUN" "$BIN_DIR/velk-record.exe" $args >/dev/full 2>"$scratch/err" || status=$?
    check "velk-record ${args:-with no argument} onto a full disk: status 1" test "$status" -eq 1
done
# A reader that has gone: the help fits the stream's buffer, so only the
# flush at the end meets the closed pipe, and only its check tells.
closed_pipe_status() {
    python3 -c 'import os, subprocess, sys
r, w = os.pipe()
os.close(r)
sys.exit(subprocess.call(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL))' "$@" || return $?
}
for args in "" --help; do
    status=0
    closed_pipe_status "$WINE_RUN" "$BIN_DIR/velk-record.exe" $args || status=$?
    check "velk-record ${args:-with no argument} into a pipe without a reader: status 1" test "$status" -eq 1
done
status=0
"$WINE_RUN" "$replay" "$(winepath_of "$fixtures/serial_number.txt")" >/dev/full 2>"$scratch/err" || status=$?
check "velk-replay onto a full disk: status 1" test "$status" -eq 1

# This machine, recorded through the DLL and replayed, is named as VELKBAT
# names it on the real processor.
status=0
"$WINE_RUN" "$BIN_DIR/velk-record.exe" >"$scratch/host.txt" || status=$?
check "velk-record: exit status 0" test "$status" -eq 0
# The cache leaves once per subleaf, marked, where this processor has them,
# up to the first subleaf of type 0 (EAX bits 4-0).
for leaf in 00000004 8000001D; do
    lines="$(tr -d '\r' <"$scratch/host.txt" | grep "^CPUID $leaf:" || true)"
    [ -n "$lines" ] || continue
    check "velk-record: leaf $leaf from subleaf 00" \
        test "$(head -n 1 <<<"$lines" | grep -o '\[SL 00\]$')" = "[SL 00]"
    check "velk-record: every line of leaf $leaf names its subleaf" \
        test "$(grep -vc ' \[SL [0-9A-F][0-9A-F]\]$' <<<"$lines")" -eq 0
    last_eax="$(tail -n 1 <<<"$lines" | cut -c17-24)"
    check "velk-record: leaf $leaf ends with a subleaf of type 0" test $((0x$last_eax & 0x1F)) -eq 0
done
replay "$scratch/host.txt"
check "this machine replayed: exit status 0" test "$status" -eq 0
replayed="$(first_line)"
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/report.out"
reported="$(sed -n 4p "$scratch/report.out" | tr -d '\r\n' | hex)"
check "VELKBAT names this machine's processor as its replayed dump says" \
    test "$reported 0d" = "$replayed"
echo "this machine: $(sed -n 4p "$scratch/report.out" | tr -d '\r' | iconv -f CP932 -t UTF-8)"

# The whole processor section, from the label to the last flag row, less
# the processor count (a fact of the machine) and the clock (measured only
# on the real counters): the replayed dump reads as the real processor.
without_machine_lines() {
    tr -d '\r' | iconv -f CP932 -t UTF-8 | grep -v -e '^プロセッサ数 :' -e '^CPUクロック  :'
}
without_machine_lines <"$scratch/out" >"$scratch/replayed_section"
sed -n '4,$p' "$scratch/report.out" | without_machine_lines |
    sed '/^OSバージョン :/,$d' | sed '$d' >"$scratch/reported_section"
check "VELKBAT's processor section is the replayed one, line for line" \
    diff "$scratch/reported_section" "$scratch/replayed_section"
check "this machine's section ends with the flag table" \
    grep -q '^31-' <(tail -n 1 "$scratch/reported_section")
echo "this machine's processor section: $(wc -l <"$scratch/reported_section") lines compared"

# Every dump of the corpus replays; the names themselves are the corpus
# test's table. The corpus is part of the project: without it this fails.
count=0
while IFS= read -r -d '' dump; do
    replay "$dump"
    name="$(basename "$dump")"
    check "$name: replays" test "$status" -eq 0
    check "$name: starts with the processor label" test "$(first_line | cut -c1-41)" = "$label"
    check_form "$name"
    count=$((count + 1))
done < <(find "$corpus" -maxdepth 1 -name '*.txt' -print0 2>/dev/null | sort -z)
check "the corpus folder $corpus holds dumps" test "$count" -gt 0
echo "replayed $count corpus dumps"

finish
