#!/bin/bash
# The start-up code that VELK32.dll and VELKBAT.exe use in place of the
# toolchain's, in a DLL, a console program and a window program of its
# kinds: static objects are built in order before DllMain, main and WinMain,
# the destructor list runs when the DLL leaves the process and after main and
# WinMain, WinMain gets its instance and the command line after the
# program's name, and the exit status is main's or WinMain's.
source "$(dirname "$0")/lib.sh"

"$WINE_RUN" "$BIN_DIR/startup_client.exe" "$(winepath_of "$BIN_DIR/startup_fixture.dll")" \
    >"$scratch/dll.txt" 2>"$scratch/dll.err" || fail "startup_client exited with $?: $(cat "$scratch/dll.err")"
check "the DLL's static objects are built in order before DllMain, destroyed at FreeLibrary and not before" \
    diff <(printf 'order: abm\r\nloaded: -\r\nfreed: unloaded\r\n') "$scratch/dll.txt"

rc=0
"$WINE_RUN" "$BIN_DIR/startup_program.exe" >"$scratch/program.txt" 2>"$scratch/program.err" || rc=$?
check "the program exits with main's status" test "$rc" -eq 7
check "the program's static objects are built before main and destroyed after it" \
    diff <(printf 'ab main\r\ndestroyed\r\n') "$scratch/program.txt"
check "the program writes nothing to stderr" test ! -s "$scratch/program.err"

rc=0
"$WINE_RUN" "$BIN_DIR/startup_window_program.exe" one "two  words" >"$scratch/window.txt" 2>"$scratch/window.err" || rc=$?
check "the window program exits with WinMain's status" test "$rc" -eq 5
check "the window program's objects are built before WinMain, which gets its instance and the command tail" \
    diff <(printf 'ab instance tail:one "two  words"\r\ndestroyed\r\n') "$scratch/window.txt"

# Each kind imports only what its kind may: no C runtime DLL.
for image in startup_fixture.dll startup_program.exe startup_window_program.exe; do
    check "$image imports from KERNEL32.dll alone" \
        test "$("$OBJDUMP" -p "$BIN_DIR/$image" | sed -n 's/^\tDLL Name: //p' | sort -u)" = KERNEL32.dll
done

finish
