#!/bin/bash
# VELKBAT.exe on a console under Wine, as a user starts it in a terminal: a
# pseudo-terminal (script), a UTF-8 locale whose code pages are not 932 (the
# ANSI code page of C.UTF-8 is 1252). The report reaches the console as
# UTF-16 through WriteConsoleW, so the Japanese banner and labels read right;
# written as code page 932 bytes they would show as mojibake.
source "$(dirname "$0")/lib.sh"

# The terminal's text without its control sequences (the console draws with
# them) and without CRs.
screen_text() { sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$1"; }

status=0
LANG=C.UTF-8 script -qec "\"$WINE_RUN\" \"$BIN_DIR/VELKBAT.exe\"" "$scratch/typescript" >/dev/null || status=$?
check "VELKBAT.exe on a terminal exits with 0 (its status: $status)" test "$status" -eq 0
screen_text "$scratch/typescript" >"$scratch/screen.txt"
check "the terminal got UTF-8 text" iconv -f UTF-8 -t UTF-16 -o /dev/null "$scratch/screen.txt"

# Texts without blanks, which the console may draw as cursor moves.
for text in 'VELK32.DLL' '環境情報表示DLL' 'プロセッサ' 'ベンダーID' '物理メモリ残' '使用者名' '日付時刻'; do
    check "the terminal shows $text" grep -qF "$text" "$scratch/screen.txt"
done
check "the version line opens the report" grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/screen.txt"

finish
