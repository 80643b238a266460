#!/bin/bash
# Every Windows version that Wine can report, set per program in
# HKCU\Software\Wine\AppDefaults\<program> (the same "Version" value as
# HKCU\Software\Wine, limited to our two programs so that the other tests
# keep the prefix's Windows): the real VELKBAT.exe must print the Windows
# line worked out by hand for what that version reports, and our client
# must get the same numbers from the version exports. On NT 6.0 and later
# the product line follows, with the registry's names; the script sets
# those names for real in a few scenarios and puts back what it found.
source "$(dirname "$0")/lib.sh"
# Wine reads the command line of reg in the locale's character set.
export LC_ALL=C.UTF-8

programs=(VELKBAT.exe version_client.exe)

app_key() { printf 'HKCU\\Software\\Wine\\AppDefaults\\%s' "$1"; }

# The values of the product line: the prefix's own, read once.
product_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
product_values=(ProductName DisplayVersion ReleaseId CurrentBuildNumber)
product_value() {
    "$WINE_RUN" --reg query "$product_key" /v "$1" 2>/dev/null | sed -n "s/^ *$1 *REG_SZ *//p" | tr -d '\r'
}
# value_line NAME TEXT|<absent> -- the .reg line that sets the text value
# (as its UTF-16 bytes, so any byte of it goes in) or deletes it.
value_line() {
    if [ "$2" = "<absent>" ]; then
        printf '%s=-' "$(reg_quoted "$1")"
    else
        printf '%s=hex(1):%s00,00' "$(reg_quoted "$1")" \
            "$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//')"
    fi
}

# What was there before, as the .reg lines that put it back: each program's
# key deleted, then as it was exported (nothing when there was none), and
# the product values as they were. Put back at the end, also when the
# script is killed midway (lib.sh).
as_found=()
for program in "${programs[@]}"; do
    as_found+=("[-$(reg_key "$(app_key "$program")")]")
    mapfile -t -O "${#as_found[@]}" as_found < <(reg_exported "$(app_key "$program")")
done
as_found+=("[$(reg_key "$product_key")]")
for name in "${product_values[@]}"; do
    if value="$("$WINE_RUN" --reg query "$product_key" /v "$name" 2>/dev/null)"; then
        as_found+=("$(value_line "$name" "$(sed -n "s/^ *$name *REG_SZ *//p" <<<"$value" | tr -d '\r')")")
    else
        as_found+=("$(value_line "$name" "<absent>")")
    fi
done
put_back_later "${as_found[@]}"
trap 'put_back; rm -rf "$scratch"' EXIT

# Both programs' version in one step.
set_version() {
    local program lines=()
    for program in "${programs[@]}"; do
        lines+=("[$(reg_key "$(app_key "$program")")]" "\"Version\"=$(reg_quoted "$1")")
    done
    reg_import "${lines[@]}"
}

# What each version reports (major.minor.build, platform, service pack text,
# product type and suite from the extended record), and the line from the
# name, edition and format tables. VELKBAT.exe declares the newest systems in
# its manifest, so 8.1 and 10 tell it their own numbers; the client declares
# nothing and is told 6.2. Wine 8 reports its win7 as a server.
#  Wine      VELKBAT's Windows line after "Microsoft Windows "                 client WinVer/platform
matrix=(
    "win95|95 ver.4.00.950|400|1"
    "win98|98 Second Edition ver.4.10.2222 A |410|1"
    "winme|Millennium Edition ver.4.90.3000 |490|1"
    "nt40|NT ver.4.00.1381 Service Pack 6a|400|2"
    "win2k|2000 Professional ver.5.00.2195 Service Pack 4|500|2"
    "winxp|XP Professional ver.5.01.2600 Service Pack 3|501|2"
    "win2003|.NET 2003 ver.5.02.3790 Service Pack 2|502|2"
    "vista|NT or Longhorn Workstation ver.6.00.6002 Service Pack 2|600|2"
    "win7|NT or Longhorn Standard Server ver.6.01.7601 Service Pack 1|601|2"
    "win8|NT or Longhorn Workstation ver.6.02.9200 |602|2"
    "win81|NT or Longhorn Workstation ver.6.03.9600 |602|2"
    "win10|NT or Longhorn Workstation ver.10.00.18362 |602|2"
)

windows_line() {  # the report's Windows line in UTF-8, without its CR
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | grep '^OSバージョン :' || true
}
# The line after the Windows line, in UTF-8 without its CR.
after_windows_line() {
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | grep -A1 '^OSバージョン :' | tail -n +2
}
product_lines() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | grep -c '^製品名' || true; }

# The prefix's own name, which no version mode changes.
prefix_product="$(product_value ProductName)"
check "the prefix's registry names its Windows" test -n "$prefix_product"

for row in "${matrix[@]}"; do
    IFS='|' read -r version line winver platform <<<"$row"
    check "$version: set for both programs" set_version "$version"

    report="$scratch/$version.report"
    status=0
    "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$report" || status=$?
    check "$version: VELKBAT.exe exits with 0 (its status: $status)" test "$status" -eq 0
    actual="$(windows_line "$report")"
    expected="OSバージョン :Microsoft Windows $line"
    check "$version: the Windows line is '$expected'" test "$actual" = "$expected"
    [ "$actual" = "$expected" ] || echo "   got '$actual'" >&2

    # NT 6.0 and later: the prefix's product name right after the Windows
    # line; 95 to the 5.2 systems: no product line.
    if [ "$platform" -eq 2 ] && [ "${line#NT or Longhorn}" != "$line" ]; then
        check "$version: the product line follows the Windows line" \
            test "$(after_windows_line "$report")" = "製品名       :$prefix_product"
    else
        check "$version: no product line" test "$(product_lines "$report")" -eq 0
    fi

    exports="$("$WINE_RUN" "$BIN_DIR/version_client.exe" | tr -d '\r')"
    check "$version: velk32_WinVer is $winver" grep -qx "WinVer=$winver" <<<"$exports"
    check "$version: velk32_GetPlatform is $platform" grep -qx "Platform=$platform" <<<"$exports"
done

# The registry's names under the win10 mode (VELKBAT is told 10.0.18362),
# each scenario from the values as found. The build that names 11 is the
# registry's; the texts pass the outside-text guard, and a Japanese name
# reaches the report whole although Wine's ANSI code page here is 1252.
set_version win10
# <CR>, <LF> and <ESC> stand for those bytes.
#  title                          ProductName                  DisplayVersion  ReleaseId  Build   line after the label; empty: none
product_cases=(
    "Windows 11 by its build|Windows 10 Pro|23H2|2009|22631|Windows 11 Pro 23H2"
    "Windows 10 with ReleaseId|Windows 10 Pro|<absent>|1909|18363|Windows 10 Pro 1909"
    "Windows 10 with DisplayVersion|Windows 10 Enterprise|22H2|2009|19045|Windows 10 Enterprise 22H2"
    "a server|Windows Server 2022 Datacenter|21H2|2009|20348|Windows Server 2022 Datacenter 21H2"
    "no ProductName|<absent>|23H2|2009|22631|"
    "a Japanese name|Windows 10 プロ|23H2|<absent>|22631|Windows 11 プロ 23H2"
    "CR LF and an escape|Windows 10 Pro<CR><LF>CPUID        :0000h<ESC>[2J|23H2<CR><LF>|<absent>|22631|Windows 11 Pro??CPUID        :0000h?[2J 23H2??"
)
for row in "${product_cases[@]}"; do
    IFS='|' read -r title name display release build expected <<<"$row"
    values=("$name" "$display" "$release" "$build")
    for i in "${!values[@]}"; do
        values[$i]="${values[$i]//<CR>/$'\r'}"
        values[$i]="${values[$i]//<LF>/$'\n'}"
        values[$i]="${values[$i]//<ESC>/$'\033'}"
    done
    # All four values of the scenario in one step.
    lines=("[$(reg_key "$product_key")]")
    for i in "${!product_values[@]}"; do
        lines+=("$(value_line "${product_values[$i]}" "${values[$i]}")")
    done
    check "$title: the registry takes the scenario" reg_import "${lines[@]}"
    report="$scratch/product.report"
    status=0
    "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$report" || status=$?
    check "$title: VELKBAT.exe exits with 0 (its status: $status)" test "$status" -eq 0
    check "$title: the whole report reads as code page 932" iconv -f CP932 -t UTF-8 "$report" -o /dev/null
    if [ -n "$expected" ]; then
        actual="$(after_windows_line "$report")"
        check "$title: the product line is '製品名       :$expected'" test "$actual" = "製品名       :$expected"
        [ "$actual" = "製品名       :$expected" ] || echo "   got '$actual'" >&2
    else
        check "$title: no product line" test "$(product_lines "$report")" -eq 0
    fi
    check "$title: no line begins with CPUID but the detail line" \
        test "$(iconv -f CP932 -t UTF-8 "$report" | tr -d '\r' | grep -c '^CPUID ')" -le 1
done

finish
