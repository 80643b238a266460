#!/bin/bash
# VELKBAT.exe run for real under Wine, its standard output redirected to a file.
source "$(dirname "$0")/lib.sh"

out="$scratch/report.out"
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$out"
status=$?
check "exit status 0" test "$status" -eq 0

first_line="$(head -c 25 "$out" | hex)"
check "first line is the version line, its CR LF written as CR CR LF" \
    test "$first_line" = "$(printf 'VELK32.DLL ver.4.00.02\r\r\n' | hex)"

check "the processor label is on the fourth line" \
    test "$(sed -n 4p "$out" | head -c 14 | hex)" = "$(cp932_hex 'プロセッサ   :')"

# Text mode: every LF the report holds becomes CR LF, so its line breaks
# arrive as CR CR LF; the newline added after the report arrives as CR LF.
body_size=$(($(stat -c %s "$out") - 2))
check "output ends with the added newline as CR LF" \
    test "$(tail -c 2 "$out" | hex)" = "0d 0a"
lone_breaks="$(head -c "$body_size" "$out" | od -An -v -tx1 | tr -s ' \n' ' ' |
    grep -o '.. .. 0a' | grep -vc '0d 0d 0a' || true)"
check "every line break of the report is CR CR LF" test "$lone_breaks" -eq 0

# Lines whose values move by themselves between two runs: the clock, the
# memory figures and the date.
stable() {
    iconv -f CP932 -t UTF-8 "$1" |
        grep -v -e '^CPUクロック' -e 'メモリ残' -e '^スワップ残' -e '^メモリ使用率' -e '^日付時刻'
}
with_args="$scratch/args.out"
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" /? -x "two words" >"$with_args"
check "arguments change nothing" cmp -s <(stable "$out") <(stable "$with_args")

finish
