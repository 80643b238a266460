#!/bin/bash
# sample-report.sh EMULATOR VELKBAT.exe OUTPUT -- the report of the build
# machine as UTF-8 text with LF line ends. EMULATOR may be empty (native).
set -euo pipefail
emulator="$1" program="$2" output="$3"
if [ -n "$emulator" ]; then
    "$emulator" --init
    "$emulator" "$program" | iconv -f CP932 -t UTF-8 | tr -d '\r' >"$output.tmp"
else
    "$program" | iconv -f CP932 -t UTF-8 | tr -d '\r' >"$output.tmp"
fi
mv "$output.tmp" "$output"
