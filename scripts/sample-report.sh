#!/bin/bash
# sample-report.sh EMULATOR VELKBAT.exe CP932_OUTPUT UTF8_OUTPUT -- a report
# for the package twice: the code page 932 bytes with CR LF line ends, as
# velk32_GetEnvironment returns them, and as UTF-8 text with a byte order
# mark and CR LF line ends, which Notepad reads from Windows 2000 on.
# Its computer and user names are SAMPLE-PC and sample, never those of the
# machine that makes the package. EMULATOR is the build's wine-run.sh, or
# empty (native), where the two name lines are written over afterwards.
set -euo pipefail
emulator="$1" program="$2" cp932="$3" utf8="$4"
computer=SAMPLE-PC user=sample
if [ -n "$emulator" ]; then
    # Wine keeps the running machine's name in the prefix's registry; it is
    # put back as it was found.
    name_key='HKLM\System\CurrentControlSet\Control\ComputerName\ActiveComputerName'
    "$emulator" --init
    saved="$("$emulator" --reg query "$name_key" /v ComputerName | sed -n 's/^ *ComputerName *REG_SZ *//p' | tr -d '\r')"
    trap '"$emulator" --reg add "$name_key" /v ComputerName /d "$saved" /f >/dev/null 2>&1' EXIT
    "$emulator" --reg add "$name_key" /v ComputerName /d "$computer" /f >/dev/null 2>&1
    USER="$user" "$emulator" "$program" >"$cp932.raw"
else
    "$program" >"$cp932.raw"
fi
# The console printer writes each CR LF of the report as CR CR LF and adds
# an empty last line of its own.
tr -d '\r' <"$cp932.raw" | sed '$d' >"$cp932.lf"
if [ -z "$emulator" ]; then
    machine_label="$(printf 'マシン名     :' | iconv -f UTF-8 -t CP932)"
    user_label="$(printf '使用者名     :' | iconv -f UTF-8 -t CP932)"
    LC_ALL=C sed -i -e "s/^$machine_label.*/$machine_label$computer/" -e "s/^$user_label.*/$user_label$user/" \
        "$cp932.lf"
fi
sed 's/$/\r/' "$cp932.lf" >"$cp932.tmp"
{
    printf '\357\273\277'
    iconv -f CP932 -t UTF-8 "$cp932.lf" | sed 's/$/\r/'
} >"$utf8.tmp"
rm "$cp932.lf"
rm "$cp932.raw"
mv "$cp932.tmp" "$cp932"
mv "$utf8.tmp" "$utf8"
