#!/bin/bash
# A COMCTL32.DLL of ours planted beside VELKBAT.exe and in the current
# directory, with comctl32 loaded native before builtin as Windows treats
# it: the library's start-up must not run it. Being loaded leaves
# planted_comctl32.marker beside the planted file; its DllGetVersion says 9.99.
source "$(dirname "$0")/lib.sh"
export WINEDLLOVERRIDES="comctl32=n,b"

app="$scratch/app"
cwd="$scratch/cwd"
mkdir -p "$app" "$cwd"
cp "$BIN_DIR/VELKBAT.exe" "$BIN_DIR/VELK32.dll" "$BIN_DIR/version_client.exe" "$app/"
cp "$PLANTED_COMCTL32" "$app/COMCTL32.DLL"
cp "$PLANTED_COMCTL32" "$cwd/COMCTL32.DLL"
planted="$(winepath_of "$app/COMCTL32.DLL")"
system='C:\windows\system32\COMCTL32.DLL'

markers() { ls "$app/planted_comctl32.marker" "$cwd/planted_comctl32.marker" 2>/dev/null || true; }
clear_markers() { rm -f "$app/planted_comctl32.marker" "$cwd/planted_comctl32.marker"; }
client() { (cd "$cwd" && "$WINE_RUN" "$app/version_client.exe" "$@" | tr -d '\r'); }
value() { sed -n "s/^$1=//p" <<<"$2"; }

# The plant is live: velk32_GetDllVersion loads what it is named, so the
# bare name finds the planted file first and the full path loads it too.
out="$(client --dll COMCTL32.DLL)"
check "a bare name given to velk32_GetDllVersion finds the planted file (999)" \
    test "$(value 'DllVersion COMCTL32.DLL' "$out")" = 999
check "... and runs it" test -n "$(markers)"
clear_markers
out="$(client --dll "$planted")"
check "the planted file named by its full path answers 999" \
    test "$(value "DllVersion ${planted//\\/\\\\}" "$out")" = 999
clear_markers

out="$(client --dll "$system")"
system_version="$(value "DllVersion ${system//\\/\\\\}" "$out")"
check "the system's COMCTL32.DLL tells a version other than ours" \
    bash -c '[ "${1:-0}" -gt 0 ] && [ "$1" != 999 ]' _ "$system_version"
check "the library's start-up in the client runs no planted file" test -z "$(markers)"

# The library's start-up in VELKBAT.exe and in the client.
status=0
(cd "$cwd" && "$WINE_RUN" "$app/VELKBAT.exe") >"$scratch/report" || status=$?
check "VELKBAT.exe exits with 0 (its status: $status)" test "$status" -eq 0
check "VELKBAT.exe runs no planted file" test -z "$(markers)"
line="$(tr -d '\r' <"$scratch/report" | grep '^Comctl32\.dll :' || true)"
check "the common controls line shows the system's version" \
    test "$line" = "$(printf 'Comctl32.dll :ver.%d.%02d' $((system_version / 100)) $((system_version % 100)))"

out="$(client)"
check "velk32_GetComCtl32Ver is the system's version" test "$(value ComCtl32Ver "$out")" = "$system_version"

# A module that the process loaded itself is the one asked, and the library
# neither keeps nor drops a reference to it.
out="$(client --preload "$system")"
check "with the system's COMCTL32.DLL loaded first: its version" \
    test "$(value ComCtl32Ver "$out")" = "$system_version"
check "... left loaded, and released by the client's one FreeLibrary" \
    test "$(value PreloadKept "$out")/$(value PreloadReleased "$out")" = yes/yes

out="$(client --preload "$planted")"
check "with our COMCTL32.DLL loaded first by the program: that module's 999" \
    test "$(value ComCtl32Ver "$out")" = 999
check "... left loaded, and released by the client's one FreeLibrary" \
    test "$(value PreloadKept "$out")/$(value PreloadReleased "$out")" = yes/yes
clear_markers

out="$(VELK32_PLANTED_FAILS=1 client --preload "$planted")"
check "a loaded COMCTL32.DLL whose DllGetVersion fails is told by its file's version resource: 470" \
    test "$(value ComCtl32Ver "$out")" = 470

finish
