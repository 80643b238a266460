# Helpers for the scripts that set the shell components' registry values for
# real under HKEY_LOCAL_MACHINE and run the real VELKBAT.exe and our client.
# The Internet Explorer key and the Plus! value are saved first and put back
# as they were when the script ends, also when it is killed midway (lib.sh:
# put_back_later). The scripts hold the lock wine_registry.
#
# A scenario is set in one step: restore and the helpers after it only
# collect the .reg lines of the registry as found and of the changes, and
# scenario imports them at once before it runs the programs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ie_key='HKLM\Software\Microsoft\Internet Explorer'
current_key='HKLM\Software\Microsoft\Windows\CurrentVersion'
plus='Plus! VersionNumber'

# The Internet Explorer key as a whole, and the Plus! value, as .reg lines.
saved_plus="$("$WINE_RUN" --reg query "$current_key" /v "$plus" 2>/dev/null |
    sed -n "s/^ *$plus *REG_SZ *//p" | tr -d '\r')" || true
mapfile -t as_found < <(
    echo "[-$(reg_key "$ie_key")]"
    reg_exported "$ie_key"
    echo "[$(reg_key "$current_key")]"
    if [ -n "$saved_plus" ]; then
        echo "$(reg_quoted "$plus")=$(reg_quoted "$saved_plus")"
    else
        echo "$(reg_quoted "$plus")=-"
    fi
)
put_back_later "${as_found[@]}"
trap 'put_back; rm -rf "$scratch"' EXIT

changes=("${as_found[@]}")
restore() { changes=("${as_found[@]}"); }
# change KEY LINE... -- value lines of KEY for the scenario being set up.
change() {
    local key="$1"
    shift
    changes+=("[$(reg_key "$key")]" "$@")
}
without_value() { change "$1" "$(reg_quoted "$2")=-"; }  # without_value KEY NAME
without_key() { changes+=("[-$(reg_key "$1")]"); }
empty_key() { changes+=("[-$(reg_key "$1")]" "[$(reg_key "$1")]"); }
set_text() { change "$1" "$(reg_quoted "$2")=$(reg_quoted "$3")"; }  # set_text KEY NAME TEXT
without_version() { without_value "$ie_key" Version; }
without_build() { without_value "$ie_key" Build; }
# The registry of Internet Explorer 9 and before, which keep no "svcVersion".
without_service_version() { without_value "$ie_key" svcVersion; }
set_ie() { set_text "$ie_key" "$1" "$2"; }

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
    check "$title: the registry takes the scenario" reg_import "${changes[@]}"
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
