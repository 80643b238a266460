#!/bin/bash
# The Wine wrapper keeps a WINEDEBUG that its caller set, so a developer sees
# Wine's channels (here the loader's trace) for one program; without one,
# Wine says nothing and the program's output is all there is.
source "$(dirname "$0")/lib.sh"

rc=0
WINEDEBUG=+loaddll "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/traced.out" 2>"$scratch/traced.err" || rc=$?
check "with WINEDEBUG=+loaddll: VELKBAT.exe exits with 0" test "$rc" -eq 0
check "with WINEDEBUG=+loaddll: the loader's trace names VELK32.dll" \
    grep -qi 'trace:loaddll:.*Loaded .*\\VELK32\.dll' "$scratch/traced.err"
check "with WINEDEBUG=+loaddll: the report is still the only output" \
    grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/traced.out"

rc=0
env -u WINEDEBUG "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" >"$scratch/quiet.out" 2>"$scratch/quiet.err" || rc=$?
check "without WINEDEBUG: VELKBAT.exe exits with 0" test "$rc" -eq 0
check "without WINEDEBUG: nothing on standard error" test ! -s "$scratch/quiet.err"
finish
