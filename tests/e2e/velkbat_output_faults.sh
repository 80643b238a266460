#!/bin/bash
# VELKBAT.exe whose standard output cannot take the report: a report that
# did not arrive whole ends with status 1 and one line on standard error, so
# that a batch file sees the failure; the block is released all the same.
# One whose reader took the whole report and then left is a success.
source "$(dirname "$0")/lib.sh"
program="$BIN_DIR/VELKBAT.exe"

closed=0
"$WINE_RUN" "$program" >&- 2>"$scratch/closed.err" || closed=$?
full=0
"$WINE_RUN" "$program" >/dev/full 2>"$scratch/full.err" || full=$?
# The reader is gone before the first byte is written.
{
    status=0
    "$WINE_RUN" "$program" 2>"$scratch/pipe.err" || status=$?
    echo "$status" >"$scratch/pipe.status"
} | true
pipe="$(cat "$scratch/pipe.status")"
# A descriptor that refuses writes: the file stays as it was.
printf 'kept\n' >"$scratch/read_only"
read_only=0
"$WINE_RUN" "$program" 1<"$scratch/read_only" 2>"$scratch/read_only.err" || read_only=$?
# No stream takes a write, not even the message. (A closed standard error
# is no test of that under Wine: it hands the descriptor to its own server
# connection.)
neither=0
"$WINE_RUN" "$program" >&- 2<"$scratch/read_only" || neither=$?
# The report goes into the pipe in one write, before the reader takes its
# 10 bytes and leaves.
{
    status=0
    "$WINE_RUN" "$program" 2>"$scratch/short.err" || status=$?
    echo "$status" >"$scratch/short.status"
} | head -c 10 >/dev/null
short="$(cat "$scratch/short.status")"

message="$(printf 'VELKBAT: 環境情報を標準出力に書き込めませんでした。\r\n' | iconv -f UTF-8 -t CP932 | hex)"
for name in closed full pipe read_only; do
    check "$name: status 1 (its status: ${!name})" test "${!name}" -eq 1
    check "$name: one line on standard error, that the write failed" test "$(hex "$scratch/$name.err")" = "$message"
done
check "standard output open for reading only: the file unchanged" test "$(cat "$scratch/read_only")" = kept
check "neither stream writable: status 1 (its status: $neither)" test "$neither" -eq 1
check "pipe whose reader left after 10 bytes of the whole report: status 0 (its status: $short)" test "$short" -eq 0
check "pipe whose reader left after 10 bytes of the whole report: nothing on standard error" test ! -s "$scratch/short.err"

finish
