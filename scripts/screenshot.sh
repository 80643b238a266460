#!/bin/bash
# Installs what is missing, builds, and takes the pictures of VELKVIEW.exe's
# window in the README and docs/window-program.md: under Wine on a virtual X
# display (Xvfb), in a Wine desktop of its own so that Wine draws the
# window's frame, with the IPA Gothic font standing in for the Japanese
# fonts of Windows. Writes docs/velkview.png as a Japanese user sees the
# window (ja_JP) and docs/velkview-en.png as an English one does (en_US),
# or, given LOCALE FILE pairs as arguments, those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
source "$root/tests/e2e/virtual_display.sh"
if [ "$#" -eq 0 ]; then
    set -- ja_JP.UTF-8 "$root/docs/velkview.png" en_US.UTF-8 "$root/docs/velkview-en.png"
fi
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
export WINE_RUN_PREFIX="$build/wineprefix-screenshot"
cleanup() {
    "$build/wine-run.sh" --stop
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT
# Wine starts its programs in the current folder, which it cannot name when
# the clone's folder is outside the locale's character set.
cd "$work"
start_virtual_display 1280x1024 "$work"
"$build/wine-run.sh" --init
# The interface fonts of Wine link to this name for Japanese glyphs.
"$build/wine-run.sh" --reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null

# The program and the client that takes the picture share one Wine desktop,
# wide enough for the window, which opens as wide as the report's longest
# line.
# Paths of the build tree as the prefix names them, whatever the clone's
# folder is called (cmake/wine-run.sh.in).
windows_path() { "$build/wine-run.sh" --windows-path "$1"; }
desktop="/desktop=velkview,1100x720"
client="$(windows_path "$build/bin/viewer_client.exe")"
while [ "$#" -ge 2 ]; do
    locale="$1" out="$2"
    shift 2
    rm -f "$work/shot.bmp"
    env LC_ALL="$locale" "$build/wine-run.sh" explorer "$desktop" "$(windows_path "$build/bin/VELKVIEW.exe")" >/dev/null 2>&1 &
    # explorer returns once it has started the client, which waits for the
    # window itself; the picture is complete when the client has gone.
    sleep 2
    env LC_ALL="$locale" "$build/wine-run.sh" explorer "$desktop" "$client" shot "$(windows_path "$work/shot.bmp")" >/dev/null
    tries=0
    until { [ -s "$work/shot.bmp" ] && ! pgrep -f 'viewer_client.exe shot' >/dev/null; } || [ "$tries" -ge 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -s "$work/shot.bmp" ] || { echo "screenshot: the window did not come ($locale)" >&2; exit 1; }
    bmptopnm "$work/shot.bmp" 2>/dev/null | pnmtopng -compression 9 >"$out"
    echo "screenshot: $out ($locale)"
    # The next picture gets a desktop of its own.
    "$build/wine-run.sh" --stop
done
