#!/bin/bash
# The computer and user names in VELKBAT.exe's report under Wine, whose ANSI
# code page is 1252 here: user names from $USER, computer names set for real
# where Wine keeps the running machine's name. Each report reads as code page
# 932 from its first byte to its last, and has exactly the lines of a report
# with plain names, but for its name line. The script holds the lock
# wine_registry and puts the computer name back as it found it.
source "$(dirname "$0")/lib.sh"
# Wine reads $USER in the locale's character set.
export LC_ALL=C.UTF-8

name_key='HKLM\System\CurrentControlSet\Control\ComputerName\ActiveComputerName'
saved_name="$("$WINE_RUN" --reg query "$name_key" /v ComputerName | sed -n 's/^ *ComputerName *REG_SZ *//p' | tr -d '\r')"
# Put back at the end, also when the script is killed midway (lib.sh).
put_back_later "[$(reg_key "$name_key")]" "\"ComputerName\"=$(reg_quoted "$saved_name")"
trap 'put_back; rm -rf "$scratch"' EXIT

# report FILE -- VELKBAT's report, with the environment of the caller.
report() { "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/$1"; }

# The report with plain names, as UTF-8 lines without the ones that move.
USER=velk report plain
# lines() FILE -- the report's lines that stay still, in UTF-8, without CR.
lines() { stable "$scratch/$1" | tr -d '\r' >"$scratch/$1.lines"; }
lines plain
check "with plain names: the user line" grep -qx '使用者名     :velk' "$scratch/plain.lines"

# same_but FILE LABEL LINE -- FILE decodes as code page 932 as a whole, and its
# lines are the plain report's with the line under LABEL replaced by LINE.
same_but() {
    local file="$1" label="$2" line="$3" what="$4"
    check "$what: the whole report reads as code page 932" iconv -f CP932 -t UTF-8 "$scratch/$file" -o /dev/null
    lines "$file"
    check "$what: the name line is '$line'" grep -qx "$line" "$scratch/$file.lines"
    check "$what: every other line as with plain names" \
        diff <(sed "s/^$label.*/$label/" "$scratch/plain.lines") <(sed "s/^$label.*/$label/" "$scratch/$file.lines")
    check "$what: no line begins with EVIL" bash -c '! grep -q "^EVIL" "$1"' _ "$scratch/$file.lines"
}

# $USER as Wine hands it to the Unicode call. é is not in code page 932; the
# conversion gives what Windows' table for 932 gives: its best fit, e.
USER=josé report jose
same_but jose '使用者名' '使用者名     :jose' 'USER=josé'
USER=$'ab\r\nEVIL :x' report evil
same_but evil '使用者名' '使用者名     :ab??EVIL :x' 'USER with CR LF'

# Computer names that the ANSI call gives as '?' here: Greek, Cyrillic and
# kanji, all in code page 932, and one with a line break.
computer_names=("東京" "ΩΨ-ЖЯ" $'PC\r\nEVIL :x')
computer_lines=("マシン名     :東京" "マシン名     :ΩΨ-ЖЯ" "マシン名     :PC??EVIL :x")
for i in "${!computer_names[@]}"; do
    # Through a .reg file: as its UTF-16 bytes, the line break included.
    name="$(printf '%s' "${computer_names[$i]}" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//')00,00"
    check "computer name $(printf '%q' "${computer_names[$i]}"): set" \
        reg_import "[$(reg_key "$name_key")]" "\"ComputerName\"=hex(1):$name"
    USER=velk report computer
    same_but computer 'マシン名' "${computer_lines[$i]}" "computer name $(printf '%q' "${computer_names[$i]}")"
done

finish
