#!/bin/bash
# Every Windows version that Wine can report, set per program in
# HKCU\Software\Wine\AppDefaults\<program> (the same "Version" value as
# HKCU\Software\Wine, limited to our two programs so that the other tests
# keep the prefix's Windows): the real VELKBAT.exe must print the Windows
# line worked out by hand for what that version reports, and our client
# must get the same numbers from the version exports.
source "$(dirname "$0")/lib.sh"

programs=(VELKBAT.exe version_client.exe)

app_key() { printf 'HKCU\\Software\\Wine\\AppDefaults\\%s' "$1"; }

# What was there before, as the .reg lines that put it back: each key
# deleted, then as it was exported (nothing when there was none). Put back
# at the end, also when the script is killed midway (lib.sh).
as_found=()
for program in "${programs[@]}"; do
    as_found+=("[-$(reg_key "$(app_key "$program")")]")
    mapfile -t -O "${#as_found[@]}" as_found < <(reg_exported "$(app_key "$program")")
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

    exports="$("$WINE_RUN" "$BIN_DIR/version_client.exe" | tr -d '\r')"
    check "$version: velk32_WinVer is $winver" grep -qx "WinVer=$winver" <<<"$exports"
    check "$version: velk32_GetPlatform is $platform" grep -qx "Platform=$platform" <<<"$exports"
done

finish
