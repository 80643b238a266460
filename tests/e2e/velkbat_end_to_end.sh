#!/bin/bash
# VELKBAT.exe run for real under Wine, its standard output redirected to a file.
source "$(dirname "$0")/lib.sh"

out="$scratch/report.out"
status=0
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$out" || status=$?
check "VELKBAT.exe exits with 0 (its status: $status)" test "$status" -eq 0

first_line="$(head -c $((${#VELK32_REPORT_VERSION_LINE} + 3)) "$out" | hex)"
check "first line is the version line, its CR LF written as CR CR LF" \
    test "$first_line" = "$(printf '%s\r\r\n' "$VELK32_REPORT_VERSION_LINE" | hex)"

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

# The report ends with the date line and its CR LF: the milliseconds' last
# digit, the report's last line break as CR CR LF, then the added newline,
# so the output's last line is empty.
check "output ends with a digit, CR CR LF and CR LF" \
    grep -Eq '^3[0-9] 0d 0d 0a 0d 0a$' <<<"$(tail -c 6 "$out" | hex)"
last_line="$(tr -d '\r' <"$out" | tail -n 2 | head -n 1 | iconv -f CP932 -t UTF-8)"
check "the report's last line is the date line" \
    grep -Eq '^日付時刻     : *[0-9]+/[ 0-9]{2}/[ 0-9]{2}\((日|月|火|水|木|金|土)\) [ 0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}$' <<<"$last_line"

# Byte for byte the library's report as a text-mode runtime wrote it, apart
# from the values that move between two runs.
"$WINE_RUN" "$BIN_DIR/clipboard_client.exe" report >"$scratch/raw.out"
{
    perl -0777 -pe 's/\n/\r\n/g' "$scratch/raw.out"
    printf '\r\n'
} >"$scratch/text_mode.out"
check "the output is the library's report with every LF as CR LF and a CR LF behind it" \
    cmp -s <(stable "$out") <(stable "$scratch/text_mode.out")

with_args="$scratch/args.out"
status=0
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" /? -x "two words" >"$with_args" || status=$?
check "VELKBAT.exe with arguments exits with 0 (its status: $status)" test "$status" -eq 0
check "arguments change nothing" cmp -s <(stable "$out") <(stable "$with_args")

finish
