#!/bin/bash
# VELKBAT.exe whose standard output cannot take the report: the write's
# failure is not reported, the block is still released, the status is 0.
source "$(dirname "$0")/lib.sh"
program="$BIN_DIR/VELKBAT.exe"

set +e
"$WINE_RUN" "$program" >&- 2>"$scratch/closed.err"
closed=$?
"$WINE_RUN" "$program" >/dev/full 2>"$scratch/full.err"
full=$?
# The reader is gone before the first byte is written.
"$WINE_RUN" "$program" 2>"$scratch/pipe.err" | true
pipe=${PIPESTATUS[0]}
"$WINE_RUN" "$program" 2>"$scratch/short.err" | head -c 10 >/dev/null
short=${PIPESTATUS[0]}
# A descriptor that refuses writes: the file stays as it was.
printf 'kept\n' >"$scratch/read_only"
"$WINE_RUN" "$program" 1<"$scratch/read_only" 2>"$scratch/read_only.err"
read_only=$?
# Nowhere to write at all, not even a message.
"$WINE_RUN" "$program" >&- 2>&-
both_closed=$?
set -e

check "standard output closed: status 0" test "$closed" -eq 0
check "standard output on a full device: status 0" test "$full" -eq 0
check "pipe closed before the write: status 0" test "$pipe" -eq 0
check "pipe closed after 10 bytes: status 0" test "$short" -eq 0
check "standard output open for reading only: status 0" test "$read_only" -eq 0
check "standard output open for reading only: the file unchanged" test "$(cat "$scratch/read_only")" = kept
check "standard output and error closed: status 0" test "$both_closed" -eq 0
for name in closed full pipe short read_only; do
    check "$name: nothing on standard error" test ! -s "$scratch/$name.err"
done

finish
