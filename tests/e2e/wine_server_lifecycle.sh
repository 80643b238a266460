#!/bin/bash
# The prefix's persistent wineserver: --init twice in a row returns, a
# session interrupted by INT or TERM stops its command and the server, and
# scripts/report.sh prints the report while a server left up by an
# interrupted run is still alive. A private prefix, so that the run's own
# server is left alone; every step has a time limit, so a hang fails.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$BIN_DIR/.." && pwd)"
export WINE_RUN_PREFIX="$scratch/prefix"
trap '"$WINE_RUN" --stop; rm -rf "$scratch"' EXIT

# Wine names a prefix's server by the device and inode of the prefix folder,
# and the server works in a folder of that name.
server_up() {
    local id pid
    id="$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINE_RUN_PREFIX"))"
    for pid in $(pgrep wineserver || true); do
        [[ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" == */"$id" ]] && return 0
    done
    return 1
}
server_gone() {  # within a few seconds
    local i
    for i in $(seq 50); do
        server_up || return 0
        sleep 0.1
    done
    return 1
}

status=0
timeout 180 "$WINE_RUN" --init || status=$?
check "the first --init makes the prefix and returns" test "$status" -eq 0
check "its wineserver stays up" server_up
status=0
timeout 30 "$WINE_RUN" --init || status=$?
check "a second --init with the server up returns" test "$status" -eq 0
check "the server is still up" server_up
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/report.txt"
check "a program runs after the second --init" test "$(head -c ${#VELK32_REPORT_VERSION_LINE} "$scratch/report.txt")" = "$VELK32_REPORT_VERSION_LINE"

# What scripts/test.sh does with CTest: a session whose command keeps Wine
# programs running, interrupted as Ctrl-C or a TERM would.
for signal in INT TERM; do
    set -m  # its own process group: a background job would ignore INT
    timeout 180 "$WINE_RUN" --session bash -c \
        'echo $$ >"$1"; while :; do "$2" "$3" >/dev/null; done' _ "$scratch/loop.pid" "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" &
    session=$!
    set +m
    for i in $(seq 100); do [ -s "$scratch/loop.pid" ] && break; sleep 0.1; done
    sleep 2
    kill -"$signal" "$session"
    status=0
    wait "$session" || status=$?
    case $signal in INT) expected=130 ;; TERM) expected=143 ;; esac
    check "$signal: the session ends with $expected" test "$status" -eq "$expected"
    check "$signal: its command is stopped" bash -c '! kill -0 "$(cat "$1")" 2>/dev/null' _ "$scratch/loop.pid"
    check "$signal: the wineserver is stopped" server_gone
    rm -f "$scratch/loop.pid"
done

# A run that could not stop its server (killed, or CTest interrupted before
# its stop fixture) leaves it up; the report command still finishes.
timeout 60 "$WINE_RUN" --init
check "a server is left up" server_up
status=0
BUILD_DIR="$build" timeout 300 bash "$root/scripts/report.sh" >"$scratch/report-utf8.txt" 2>"$scratch/report.log" ||
    status=$?
check "scripts/report.sh finishes with 0" test "$status" -eq 0
[ "$status" -eq 0 ] || cat "$scratch/report.log" >&2
check "it prints the report" test "$(head -n 1 "$scratch/report-utf8.txt")" = "$VELK32_REPORT_VERSION_LINE"
check "it prints the Windows line" grep -q '^OSバージョン :Microsoft Windows ' "$scratch/report-utf8.txt"
check "and stops the server when done" server_gone

finish
