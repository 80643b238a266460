# Helpers for the scripts that set the shell components' registry values for
# real under HKEY_LOCAL_MACHINE and run the real VELKBAT.exe and our client.
# The Internet Explorer key and the Plus! value are saved first and put back
# as they were when the script ends. The scripts hold the lock wine_registry.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ie_key='HKLM\Software\Microsoft\Internet Explorer'
current_key='HKLM\Software\Microsoft\Windows\CurrentVersion'
plus='Plus! VersionNumber'
reg() { "$WINE_RUN" --reg "$@" >/dev/null 2>&1; }

# The Internet Explorer key as a whole, and the Plus! value.
"$WINE_RUN" --reg export "$ie_key" "$(winepath_of "$scratch/ie.reg")" /y >/dev/null
saved_plus="$("$WINE_RUN" --reg query "$current_key" /v "$plus" 2>/dev/null |
    sed -n "s/^ *$plus *REG_SZ *//p" | tr -d '\r')" || true
restore() {
    reg delete "$ie_key" /f || true
    reg import "$(winepath_of "$scratch/ie.reg")"
    if [ -n "$saved_plus" ]; then
        reg add "$current_key" /v "$plus" /d "$saved_plus" /f
    else
        reg delete "$current_key" /v "$plus" /f || true
    fi
}
trap 'restore; rm -rf "$scratch"' EXIT

without_version() { reg delete "$ie_key" /v Version /f; }
without_build() { reg delete "$ie_key" /v Build /f; }
# The registry of Internet Explorer 9 and before, which keep no "svcVersion".
without_service_version() { reg delete "$ie_key" /v svcVersion /f; }
set_ie() { reg add "$ie_key" /v "$1" /d "$2" /f; }

ie_value() { "$WINE_RUN" --reg query "$ie_key" /v "$1" | sed -n "s/^ *$1 *REG_SZ *//p" | tr -d '\r'; }
wine_ie_version="$(ie_value Version)"
# Wine's registry is Internet Explorer 11's: the report and velk32_GetIEVer
# tell its "svcVersion", whose leading number is the major version.
wine_ie_service_version="$(ie_value svcVersion)"
wine_ie_line="IEバージョン :ver.$wine_ie_service_version"
wine_ie_code="${wine_ie_service_version%%.*}"
system_comctl32="$("$WINE_RUN" "$BIN_DIR/version_client.exe" --dll 'C:\windows\system32\COMCTL32.DLL' |
    tr -d '\r' | sed -n 's/^DllVersion C:.*COMCTL32.DLL=//p')"
comctl32_line="$(printf 'Comctl32.dll :ver.%d.%02d' $((system_comctl32 / 100)) $((system_comctl32 % 100)))"

# The lines between the Windows line and the common controls line, both
# included, in UTF-8 without CR: the Windows line and the product line after
# it (on NT 6.0 and later) are dropped, so the block shows the shell lines.
shell_block() {
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' |
        sed -n '/^OSバージョン :/,/^Comctl32\.dll :/p' | tail -n +2 | sed '1{/^製品名       :/d}'
}

# The rest of a report, without the lines that move by themselves: what no
# registry scenario may change.
outside_shell_block() { stable "$1" | sed '/^OSバージョン :/,/^Comctl32\.dll :/{/^OSバージョン :/!d}'; }

"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/as_found"
outside_shell_block "$scratch/as_found" >"$scratch/as_found.outside"

scenario() {  # scenario TITLE EXPECTED_IEVER EXPECTED_LINE... -- set up by the commands before
    local title="$1" code="$2"
    shift 2
    local expected
    expected="$(printf '%s\n' "$@" "$comctl32_line")"
    local status=0
    "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/report" || status=$?
    check "$title: VELKBAT exits with 0" test "$status" -eq 0
    local actual
    actual="$(shell_block "$scratch/report")"
    check "$title: the shell lines" test "$actual" = "$expected"
    [ "$actual" = "$expected" ] || printf '   got:\n%s\n   expected:\n%s\n' "$actual" "$expected" >&2
    check "$title: the rest of the report as before" \
        cmp -s "$scratch/as_found.outside" <(outside_shell_block "$scratch/report")
    check "$title: the whole report decodes strictly as code page 932" strict_cp932 "$scratch/report"
    local client
    client="$("$WINE_RUN" "$BIN_DIR/version_client.exe" | tr -d '\r')"
    check "$title: velk32_GetIEVer is $code" grep -qx "IEVer=$code" <<<"$client"
    check "$title: velk32_GetComCtl32Ver is the line's" grep -qx "ComCtl32Ver=$system_comctl32" <<<"$client"
}
