#!/bin/bash
# Installs what is missing, builds, and shows the report of this machine as
# VELKBAT.exe prints it under Wine. By default the code page 932 bytes are
# converted to UTF-8 for the terminal; --raw writes them untouched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
usage() {
    cat <<USAGE
usage: bash scripts/report.sh [--raw]

Builds VELK32.dll and VELKBAT.exe (installing what is missing) and prints
this machine's environment report as VELKBAT.exe writes it under Wine.

  (no option)  the report converted from code page 932 to UTF-8, LF line ends
  --raw        the bytes VELKBAT.exe writes: code page 932, CR CR LF line ends
  --help       this text
USAGE
}
raw=0
for arg in "$@"; do
    case "$arg" in
        --raw) raw=1 ;;
        --help | -h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null
"$build/wine-run.sh" --init
trap '"$build/wine-run.sh" --stop' EXIT
if [ "$raw" -eq 1 ]; then
    "$build/wine-run.sh" "$build/bin/VELKBAT.exe"
else
    "$build/wine-run.sh" "$build/bin/VELKBAT.exe" | iconv -f CP932 -t UTF-8 | tr -d '\r'
fi
