#!/bin/bash
# The start-up code that VELK32.dll and VELKBAT.exe use in place of the
# toolchain's, in a DLL and a console program of their kinds: static objects
# are built in order before DllMain and main, the destructor list runs when
# the DLL leaves the process and after main, stdout is in text mode, and the
# exit status is main's.
source "$(dirname "$0")/lib.sh"

"$WINE_RUN" "$BIN_DIR/startup_client.exe" "$(winepath_of "$BIN_DIR/startup_fixture.dll")" \
    >"$scratch/dll.txt" 2>"$scratch/dll.err" || fail "startup_client exited with $?: $(cat "$scratch/dll.err")"
check "the DLL's static objects are built in order before DllMain, destroyed at FreeLibrary and not before" \
    diff <(printf 'order: abm\r\nloaded: -\r\nfreed: unloaded\r\n') "$scratch/dll.txt"

rc=0
"$WINE_RUN" "$BIN_DIR/startup_program.exe" >"$scratch/program.txt" 2>"$scratch/program.err" || rc=$?
check "the program exits with main's status" test "$rc" -eq 7
check "the program's static objects are built before main and destroyed after it, in text mode" \
    diff <(printf 'ab main\r\ndestroyed\r\n') "$scratch/program.txt"
check "the program writes nothing to stderr" test ! -s "$scratch/program.err"

finish
