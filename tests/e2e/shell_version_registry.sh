#!/bin/bash
# Registry scenarios for the shell component lines and velk32_GetIEVer, set
# with one imported .reg file each under HKEY_LOCAL_MACHINE and run through the real
# VELKBAT.exe and our client. The Internet Explorer key and the Plus! value
# are put back as they were afterwards.
source "$(dirname "$0")/shell_registry_lib.sh"

exports="$("$WINE_RUN" "$BIN_DIR/version_client.exe" --dll COMCTL32.DLL \
    --dll 'C:\windows\system32\no such library.dll' | tr -d '\r')"
check "the system's common controls tell a version" test "${system_comctl32:-0}" -gt 0
check "velk32_GetDllVersion of COMCTL32.DLL by name is the system's" \
    grep -qx "DllVersion COMCTL32.DLL=$system_comctl32" <<<"$exports"
check "velk32_GetDllVersion of a missing file is 0" grep -qx 'DllVersion C:.*no such library.dll=0' <<<"$exports"

# Wine's registry is Internet Explorer 11's, "Version" 9.11 beside it.
check "Wine's registry holds Internet Explorer 11" test "$wine_ie_code" = 11
check "Wine's Version is the 9.x of Internet Explorer 10 and later" test "${wine_ie_version%%.*}" = 9
scenario "Wine's own registry" 11 "IEバージョン :ver.$wine_ie_service_version"

# Internet Explorer 10 and 11 as they leave the key, and what the code was
# asked for besides: "svcVersion" holds the version, "Version" 9.x.
#  svcVersion           Version            velk32_GetIEVer  line
ie_cases=(
    "11.0.9600.18376|9.11.9600.18376|11|IEバージョン :ver.11.0.9600.18376"
    "10.0.9200.16384|9.10.9200.16384|10|IEバージョン :ver.10.0.9200.16384"
    "11.0.9600.18376|<none>|11|IEバージョン :ver.11.0.9600.18376"
    "abc|9.11.9600.18376|0|IEバージョン :ver.abc"
    "|9.11.9600.18376|9|IEバージョン :ver.9.11.9600.18376"
    "<none>|9.11.9600.18376|9|IEバージョン :ver.9.11.9600.18376"
    "<none>|5.50.4807.2300|5|IEバージョン :ver.5.50.4807.2300"
    "<none>|11.0.1|11|IEバージョン :ver.11.0.1"
    "<none>|abc|0|IEバージョン :ver.abc"
    "<none>||0|IEバージョン :ver."
)
for row in "${ie_cases[@]}"; do
    IFS='|' read -r service version code line <<<"$row"
    restore
    if [ "$service" = "<none>" ]; then without_service_version; else set_ie svcVersion "$service"; fi
    if [ "$version" = "<none>" ]; then without_version; else set_ie Version "$version"; fi
    scenario "svcVersion \"$service\", Version \"$version\"" "$code" "$line"
done

# A number as "Version", 7: its bytes 07 00 00 00 show as '?'; no version.
restore; without_service_version; change "$ie_key" '"Version"=dword:00000007'
scenario "a number as Version" 0 "IEバージョン :ver.?"

restore; set_text "$current_key" "$plus" 4.40.500; without_service_version; set_ie Version 6.0.2800.1106
scenario "a Plus! value" 6 "Plus!version :4.40.500" "IEバージョン :ver.6.0.2800.1106"

# The Plus! text is read into 269 bytes: 268 characters and the zero fit.
restore; set_text "$current_key" "$plus" "$(printf '%0268d' 7)"
scenario "a Plus! text of 268 characters" "$wine_ie_code" "Plus!version :$(printf '%0268d' 7)" "$wine_ie_line"
restore; set_text "$current_key" "$plus" "$(printf '%0269d' 7)"
scenario "a Plus! text of 269 characters is too long" "$wine_ie_code" "$wine_ie_line"

# Without "svcVersion" and "Version": Wine's own "Build", 99600, is outside
# the table.
#  Build      IVer      velk32_GetIEVer  line
cases=(
    "1158|<none>|3|IEバージョン :ver.3.0 for OSR2"
    "520|<none>|2|IEバージョン :ver.2.0"
    "1155|<none>|3|IEバージョン :ver.3.0"
    "1215|<none>|3|IEバージョン :ver.3.01"
    "1300|102|3|IEバージョン :ver.3.02/3.02a"
    "99600|102|2|IEバージョン :ver.2.0"
    "99600|103|3|IEバージョン :ver.3.0x"
    "99600|<none>|1|IEバージョン :ver.1.0/2.0/3.0x"
    "<none>|100|1|IEバージョン :ver.1.0 for Windows 95"
    "<none>|101|1|IEバージョン :ver.1.0 for Windows NT 4.0"
    "<none>|104|1|IEバージョン :ver.1.0/2.0/3.0"
)
for row in "${cases[@]}"; do
    IFS='|' read -r build iver code line <<<"$row"
    restore; without_service_version; without_version
    if [ "$build" = "<none>" ]; then without_build; else set_ie Build "$build"; fi
    [ "$iver" = "<none>" ] || set_ie IVer "$iver"
    scenario "no Version, Build $build, IVer $iver" "$code" "$line"
done

restore; without_service_version; without_version; without_build
scenario "neither svcVersion, Version, Build nor IVer: no line" 0

restore; without_key "$ie_key"; set_text "$current_key" "$plus" "Plus! 98"
scenario "no Internet Explorer key: no line" 0 "Plus!version :Plus! 98"

finish
