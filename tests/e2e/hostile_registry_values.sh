#!/bin/bash
# Registry values that try to break the shell component lines, stored for
# real under HKEY_LOCAL_MACHINE: Plus! texts around the size of the buffer
# they are read into and far beyond it, numbers and binary data without a
# zero in place of texts, a version text of 64 KB, values of zero bytes,
# texts with line breaks and lone code page 932 lead bytes, an empty
# Internet Explorer key. Each report keeps its layout: the shell
# lines are as the registry wrapper reads the values (a text ends inside its
# buffer; one that fills it without a zero counts as too long), and the rest
# of the report is what it was with the registry as found.
source "$(dirname "$0")/shell_registry_lib.sh"

# set_value KEY NAME KIND [DATA] -- a value of the scenario, its bytes exactly
# (the long ones do not fit a command line):
#   text DATA    REG_SZ: DATA and its zero
#   sz DATA      REG_SZ: DATA and its zero, written as its UTF-16 bytes (for
#                texts with line breaks, which a quoted text cannot hold)
#   bytes DATA   REG_BINARY: the bytes of DATA, no zero
#   dword HEX    REG_DWORD: the number HEX, stored lowest byte first
#   empty        REG_SZ of zero bytes
reg_hex() { od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'; }
set_value() {
    local key="$1" name="$2" kind="$3" data="${4:-}" line
    case "$kind" in
        text) line="$(reg_quoted "$name")=$(reg_quoted "$data")" ;;
        sz) line="$(reg_quoted "$name")=hex(1):$({ printf '%s' "$data" | iconv -f UTF-8 -t UTF-16LE; printf '\0\0'; } | reg_hex)" ;;
        bytes) line="$(reg_quoted "$name")=hex:$(printf '%s' "$data" | reg_hex)" ;;
        dword) line="$(reg_quoted "$name")=dword:$data" ;;
        empty) line="$(reg_quoted "$name")=hex(1):" ;;
    esac
    change "$key" "$line"
}
chars() { printf "%$1s" '' | tr ' ' "$2"; }  # chars COUNT CHARACTER

ie_line="$wine_ie_line"
ie_code="$wine_ie_code"

# The Plus! value is read into 269 bytes. Sizes are of the stored value, a
# text's zero included. The wrapper's answers around that size and far
# beyond it, and for numbers and binary data, are registry_key_tests' (in
# process, much faster); here the edges that pin the shell line's buffer.
#  title                                    kind   data                 line shown
plus_cases=(
    "a text of 269 bytes fills the buffer with its zero|text|$(chars 268 c)|Plus!version :$(chars 268 c)"
    "a text of 270 bytes is too long|text|$(chars 269 d)|"
    "binary of 268 bytes without a zero ends inside the buffer|bytes|$(chars 268 f)|Plus!version :$(chars 268 f)"
    "binary of 269 bytes without a zero fills the buffer: too long|bytes|$(chars 269 g)|"
)
for row in "${plus_cases[@]}"; do
    IFS='|' read -r title kind data line <<<"$row"
    restore; set_value "$current_key" "$plus" "$kind" "$data"
    if [ -n "$line" ]; then
        scenario "Plus! $title" "$ie_code" "$line" "$ie_line"
    else
        scenario "Plus! $title" "$ie_code" "$ie_line"
    fi
done

# The version text is read when the library is loaded into a buffer one
# byte longer than the value, so a value without a zero still ends inside
# it. velk32_GetIEVer is the leading number of the bytes the line shows.
# Each value as "Version" of an Internet Explorer before 10, and as
# "svcVersion" of a later one beside Wine's "Version".
#  title                                    kind   data            IEVer  line shown
version_cases=(
    "a number whose bytes spell 6.5 and a zero|dword|00352e36|6|IEバージョン :ver.6.5"
    "a number whose four bytes spell 7.10, no zero|dword|30312e37|7|IEバージョン :ver.7.10"
    "binary without a zero|bytes|8.00.6001|8|IEバージョン :ver.8.00.6001"
    "a text of 64 KB: a number beyond any version|text|$(chars 65535 5)|0|IEバージョン :ver.$(chars 65535 5)"
)
for row in "${version_cases[@]}"; do
    IFS='|' read -r title kind data code line <<<"$row"
    restore; without_service_version; set_value "$ie_key" Version "$kind" "$data"
    scenario "Version $title" "$code" "$line"
    restore; set_value "$ie_key" svcVersion "$kind" "$data"
    scenario "svcVersion $title" "$code" "$line"
done
restore; without_service_version; set_value "$ie_key" Version dword 00000000
scenario "Version a number 0: the empty text" 0 "IEバージョン :ver."
restore; without_service_version; set_value "$ie_key" Version empty
scenario "Version a text of 0 bytes counts as absent: Wine's Build 99600" 1 "IEバージョン :ver.1.0/2.0/3.0x"
# A "svcVersion" that says nothing leaves the word to "Version".
restore; set_value "$ie_key" svcVersion dword 00000000
scenario "svcVersion a number 0: Version's text" "${wine_ie_version%%.*}" "IEバージョン :ver.$wine_ie_version"
restore; set_value "$ie_key" svcVersion empty
scenario "svcVersion a text of 0 bytes: Version's text" "${wine_ie_version%%.*}" "IEバージョン :ver.$wine_ie_version"

# Texts that would break the report's lines or its code page: a CR or LF
# shows as '?', and so does a code page 932 lead byte with no trail byte
# after it; velk32_GetIEVer still reads the leading number.
restore; without_service_version; set_value "$ie_key" Version sz $'9.11\r\nOS :x'
scenario "Version with CR LF in it" 9 "IEバージョン :ver.9.11??OS :x"
restore; without_service_version; set_value "$ie_key" Version bytes $'8.0\n\x83'
scenario "Version with an LF and a lead byte at its end" 8 "IEバージョン :ver.8.0??"
restore; set_value "$ie_key" svcVersion sz $'11.0\r\nOS :x'
scenario "svcVersion with CR LF in it" 11 "IEバージョン :ver.11.0??OS :x"
restore; set_value "$current_key" "$plus" sz $'4.40\r\nEVIL :x'
scenario "Plus! with CR LF in it" "$ie_code" "Plus!version :4.40??EVIL :x" "$ie_line"
restore; set_value "$current_key" "$plus" bytes $'4.40\x95\x5c\x83'
scenario "Plus! with a kanji, then a lead byte at its end" "$ie_code" "Plus!version :4.40表?" "$ie_line"

# Without "Version": the older values, read through the same wrapper.
#  title                                    value  kind   data     Build  IEVer  line shown
old_cases=(
    "Build a number whose bytes spell 520|Build|dword|00303235|keep|2|IEバージョン :ver.2.0"
    "Build binary 1158 without a zero|Build|bytes|1158|keep|3|IEバージョン :ver.3.0 for OSR2"
    "Build the number 1158 is no listed text|Build|dword|00000486|keep|1|IEバージョン :ver.1.0/2.0/3.0x"
    "Build of 0 bytes counts as absent|Build|empty||keep|0|"
    "IVer binary 103 without a zero beside Build 99600|IVer|bytes|103|keep|3|IEバージョン :ver.3.0x"
    "IVer a number whose bytes spell 100|IVer|dword|00303031|none|1|IEバージョン :ver.1.0 for Windows 95"
    "IVer binary 101 without a zero|IVer|bytes|101|none|1|IEバージョン :ver.1.0 for Windows NT 4.0"
    "IVer the number 103 is no listed text|IVer|dword|00000067|none|1|IEバージョン :ver.1.0/2.0/3.0"
    "IVer binary of 70,000 bytes|IVer|bytes|$(chars 70000 9)|none|1|IEバージョン :ver.1.0/2.0/3.0"
)
for row in "${old_cases[@]}"; do
    IFS='|' read -r title name kind data build code line <<<"$row"
    restore; without_service_version; without_version
    [ "$build" = keep ] || without_build
    set_value "$ie_key" "$name" "$kind" "$data"
    if [ -n "$line" ]; then
        scenario "no Version, $title" "$code" "$line"
    else
        scenario "no Version, $title: no line" "$code"
    fi
done

# Bytes that a strict reader of code page 932 refuses or a console obeys:
# pairs that name no character (0x85 0x40, the user-defined 0xF0 0x40, 0xEB
# 0x40, 0x88 0x40), bytes that readers disagree on, a terminal's escape
# sequence and other control bytes. Each becomes '?': a lead byte that
# begins no character alone, the byte after it read on its own, so a kanji
# right after such a pair stays. Every report of this script decodes
# strictly (scenario checks it).
restore; without_service_version; set_value "$ie_key" Version bytes $'9.0\x85\x40'
scenario "Version with a pair that names nothing" 9 "IEバージョン :ver.9.0?@"
restore; without_service_version; set_value "$ie_key" Version bytes $'8.0\xf0\x40\xeb\x40\x88\x40'
scenario "Version with user-defined and empty rows" 8 "IEバージョン :ver.8.0?@?@?@"
restore; set_value "$current_key" "$plus" bytes $'4.40\x80\xa0\xfd\xfe\xff'
scenario "Plus! with bytes that readers disagree on" "$ie_code" "Plus!version :4.40?????" "$ie_line"
restore; set_value "$current_key" "$plus" bytes $'4.40\x1b[31m\x08\x0c\x1a\x7f'
scenario "Plus! with a terminal's escape sequence and control bytes" "$ie_code" \
    "Plus!version :4.40?[31m????" "$ie_line"
restore; set_value "$current_key" "$plus" bytes $'\x85\x40\x95\x5c'
scenario "Plus! with a kanji after a pair that names nothing" "$ie_code" "Plus!version :?@表" "$ie_line"

restore; empty_key "$ie_key"
scenario "an Internet Explorer key without values: no line" 0

# Texts of the registry under another ANSI code page: Wine under ru_RU gives
# code page 1251, whose ANSI read turns Ж into the byte 0xC6, which code
# page 932 shows as ﾆ. They are read in Unicode and shown right. The values
# go in as Unicode through the .reg file, whatever the locale of this script.
restore
set_text "$ie_key" svcVersion "11.0 Ж"
set_text "$current_key" "$plus" "4.40 Жш"
check "ru_RU: the registry takes the Cyrillic texts" reg_import "${changes[@]}"
# The locale for Wine alone: the host need not have it, Wine reads it from
# the environment.
in_ru() { LC_ALL=ru_RU.UTF-8 "$WINE_RUN" "$@"; }
check "ru_RU: Wine runs with code page 1251" test "$(in_ru "$BIN_DIR/clipboard_client.exe" acp | tr -d '\r')" = 1251
in_ru "$BIN_DIR/VELKBAT.exe" >"$scratch/ru_report"
check "ru_RU: the shell lines show the Cyrillic letters" \
    test "$(shell_block "$scratch/ru_report")" = "$(printf '%s\n' 'Plus!version :4.40 Жш' \
        'IEバージョン :ver.11.0 Ж' "$comctl32_line")"
check "ru_RU: the whole report decodes strictly as code page 932" strict_cp932 "$scratch/ru_report"
check "ru_RU: velk32_GetIEVer reads the leading number" \
    grep -qx "IEVer=11" <(in_ru "$BIN_DIR/version_client.exe" | tr -d '\r')

finish
