#!/bin/bash
# The prefix's persistent wineserver: --init twice in a row returns, a
# session interrupted by INT or TERM stops its command and the server, and
# scripts/report.sh prints the report while a server left up by an
# interrupted run is still alive; a registry scenario stopped or killed
# midway leaves the registry as it found it. A private prefix, so that the run's own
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

# A registry scenario stopped midway leaves the registry as it found it:
# stopped with its session by a TERM (as CTest is by Ctrl-C), whose server
# stop waits for its clean-up, or killed outright, when the next --init
# imports what it left to put back. Its scenarios change the Internet
# Explorer key and the Plus! value.
ie_key='HKLM\Software\Microsoft\Internet Explorer'
current_key='HKLM\Software\Microsoft\Windows\CurrentVersion'
registry_state() {
    reg_exported "$ie_key"
    "$WINE_RUN" --reg query "$current_key" /v 'Plus! VersionNumber' 2>&1 | tr -d '\r' | grep Plus || true
}
timeout 60 "$WINE_RUN" --init
registry_state >"$scratch/registry.before"
check "the prefix has an Internet Explorer key" grep -q 'Internet Explorer' "$scratch/registry.before"
restore_folder="$("$WINE_RUN" --restore-folder)"
scenario_started() {  # within 60 s: its restore file is there, and a few scenarios have run
    local i
    for i in $(seq 600); do
        if compgen -G "$restore_folder/*.reg" >/dev/null; then
            sleep 3
            return 0
        fi
        sleep 0.1
    done
    return 1
}
hostile="$(dirname "$0")/hostile_registry_values.sh"
set -m
timeout 180 "$WINE_RUN" --session bash "$hostile" >/dev/null 2>&1 &
session=$!
set +m
check "TERM: the scenario starts" scenario_started
kill -TERM "$session"
wait "$session" || true
check "TERM: its server is stopped" server_gone
check "TERM: nothing is left to put back" bash -c '! compgen -G "$1/*.reg"' _ "$restore_folder"
timeout 60 "$WINE_RUN" --init
registry_state >"$scratch/registry.after"
check "TERM: the registry is as it was" cmp -s "$scratch/registry.before" "$scratch/registry.after"
diff "$scratch/registry.before" "$scratch/registry.after" | cut -c 1-120 | head -n 20 >&2 || true

set -m
timeout 180 bash "$hostile" >/dev/null 2>&1 &
killed=$!
set +m
check "kill -9: the scenario starts" scenario_started
kill -KILL -- "-$killed"
wait "$killed" || true
check "kill -9: it left its restore file" compgen -G "$restore_folder/*.reg"
registry_state >"$scratch/registry.killed"
check "kill -9: the registry is changed meanwhile" bash -c '! cmp -s "$1" "$2"' _ "$scratch/registry.before" "$scratch/registry.killed"
timeout 60 "$WINE_RUN" --init
check "kill -9: the next --init put it back" bash -c '! compgen -G "$1/*.reg"' _ "$restore_folder"
registry_state >"$scratch/registry.after"
check "kill -9: the registry is as it was" cmp -s "$scratch/registry.before" "$scratch/registry.after"
diff "$scratch/registry.before" "$scratch/registry.after" | cut -c 1-120 | head -n 20 >&2 || true
"$WINE_RUN" --stop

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
