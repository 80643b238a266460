#!/bin/bash
# sample-report.sh EMULATOR VELKBAT.exe CP932_OUTPUT UTF8_OUTPUT -- the report
# of the build machine twice: the code page 932 bytes with CR LF line ends,
# as velk32_GetEnvironment returns them, and as UTF-8 text with LF line ends.
# EMULATOR may be empty (native).
set -euo pipefail
emulator="$1" program="$2" cp932="$3" utf8="$4"
if [ -n "$emulator" ]; then
    "$emulator" --init
    "$emulator" "$program" >"$cp932.raw"
else
    "$program" >"$cp932.raw"
fi
# The console printer writes each CR LF of the report as CR CR LF and adds
# an empty last line of its own.
tr -d '\r' <"$cp932.raw" | sed '$d' >"$cp932.lf"
sed 's/$/\r/' "$cp932.lf" >"$cp932.tmp"
iconv -f CP932 -t UTF-8 "$cp932.lf" >"$utf8.tmp"
rm "$cp932.lf"
rm "$cp932.raw"
mv "$cp932.tmp" "$cp932"
mv "$utf8.tmp" "$utf8"
