#!/bin/bash
# velk32_CopyToClipboard between real Wine processes, without a display:
# one program copies, others read what any application would paste.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clipboard_lib.sh"
trap 'stop_keeper; rm -rf "$scratch"' EXIT
start_keeper

step put "earlier content"
check "the clipboard holds the earlier content" grep -qx "VELK32 test marker" <(step formats | tr -d '\r')

check "velk32_CopyToClipboard returns 1" test "$(step copy | tr -d '\r')" = 1
# Every read below is a new process, after the copying one has ended.
step text >"$scratch/clip.txt"
step report >"$scratch/report.txt"
step unicode >"$scratch/clip.u16"
step formats | tr -d '\r' >"$scratch/formats"

check "CF_TEXT is a report: the same lines but for the clock, memory and date" \
    cmp -s <(stable "$scratch/clip.txt") <(stable "$scratch/report.txt")
check "CF_TEXT starts with the version line" \
    test "$(head -c $((${#VELK32_REPORT_VERSION_LINE} + 2)) "$scratch/clip.txt" | hex)" = "$(printf '%s\r\n' "$VELK32_REPORT_VERSION_LINE" | hex)"
check "CF_TEXT ends with the date line and its CR LF" ends_with_date_line "$scratch/clip.txt"
check "the formats held before are gone" bash -c '! grep -qx "VELK32 test marker" "$1"' _ "$scratch/formats"
check "CF_LOCALE beside it is Japanese" grep -qx "locale 0411" "$scratch/formats"

# Wine takes its ANSI code page from the locale (1252 in the C locale);
# clipboard_desktop.sh goes through several on purpose.
acp="$(step acp | tr -d '\r')"
check "CF_UNICODETEXT is the text converted as code page 932 (ANSI code page $acp)" \
    cmp -s "$scratch/clip.u16" <(as_unicode "$scratch/clip.txt")

finish
