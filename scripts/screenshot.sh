#!/bin/bash
# Installs what is missing, builds, and takes the picture of VELKVIEW.exe's
# window in the README: under Wine on a virtual X display (Xvfb), in a Wine
# desktop of its own so that Wine draws the window's frame, with the IPA
# Gothic font standing in for the Japanese fonts of Windows. Writes
# docs/velkview.png, or the file named as its argument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
source "$root/tests/e2e/virtual_display.sh"
out="${1:-$root/docs/velkview.png}"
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
start_virtual_display 1280x1024 "$work"
"$build/wine-run.sh" --init
# The interface fonts of Wine link to this name for Japanese glyphs.
"$build/wine-run.sh" --reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null

# The program and the client that takes the picture share one Wine desktop.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
desktop="/desktop=velkview,700x680"
"$build/wine-run.sh" explorer "$desktop" "$(windows_path "$build/bin/VELKVIEW.exe")" >/dev/null 2>&1 &
# explorer returns once it has started the client, which waits for the
# window itself; the picture is complete when the client has gone.
client="$(windows_path "$build/bin/viewer_client.exe")"
sleep 2
"$build/wine-run.sh" explorer "$desktop" "$client" shot "$(windows_path "$work/shot.bmp")" >/dev/null
tries=0
until { [ -s "$work/shot.bmp" ] && ! pgrep -f 'viewer_client.exe shot' >/dev/null; } || [ "$tries" -ge 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ -s "$work/shot.bmp" ] || { echo "screenshot: the window did not come" >&2; exit 1; }
bmptopnm "$work/shot.bmp" 2>/dev/null | pnmtopng -compression 9 >"$out"
echo "screenshot: $out"
