#!/bin/bash
# VELKBAT.exe whose standard output cannot take the report: a report that
# did not arrive whole ends with status 1 and one line on standard error, so
# that a batch file sees the failure; the block is released all the same.
# One whose reader took the whole report and then left is a success. The
# line is in the user's language, also when no report came at all.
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

# The line is in the user's interface language, the block of VELKBAT's
# string table that Windows picks (as for VELKVIEW's texts): English here,
# in the test's C locale.
message="$(printf 'VELKBAT: could not write the environment report to standard output.\r\n' | hex)"
for name in closed full pipe read_only; do
    check "$name: status 1 (its status: ${!name})" test "${!name}" -eq 1
    check "$name: one line on standard error, that the write failed" test "$(hex "$scratch/$name.err")" = "$message"
done
check "standard output open for reading only: the file unchanged" test "$(cat "$scratch/read_only")" = kept
check "neither stream writable: status 1 (its status: $neither)" test "$neither" -eq 1
check "pipe whose reader left after 10 bytes of the whole report: status 0 (its status: $short)" test "$short" -eq 0
check "pipe whose reader left after 10 bytes of the whole report: nothing on standard error" test ! -s "$scratch/short.err"

# The failures under other locales: Japanese, in code page 932, on a
# Japanese system only. A failed write, and no report at all from a
# VELK32.dll that makes none, beside a copy of VELKBAT.exe. (bash itself
# warns of a locale that this machine lacks; Wine takes it all the same.)
mkdir "$scratch/no-report"
cp "$program" "$FAILING_VELK32" "$scratch/no-report/"
# From the scratch folder: Wine warns on standard error of a working folder
# it cannot name in the locale (a clone under a Japanese path, in en_US).
cd "$scratch"
while IFS='|' read -r locale fault line; do
    status=0
    case "$fault" in
        write) env LC_ALL="$locale" "$WINE_RUN" "$program" >/dev/full 2>"$scratch/locale.err" || status=$? ;;
        none) env LC_ALL="$locale" "$WINE_RUN" "$scratch/no-report/VELKBAT.exe" >"$scratch/locale.out" \
            2>"$scratch/locale.err" || status=$? ;;
    esac
    grep -av '^/bin/bash: warning: setlocale: ' "$scratch/locale.err" >"$scratch/locale.line" || true
    check "$locale, $fault: status 1 (its status: $status)" test "$status" -eq 1
    check "$locale, $fault: the line reads \"$line\"" \
        test "$(hex "$scratch/locale.line")" = "$(printf '%s\r\n' "$line" | iconv -f UTF-8 -t CP932 | hex)"
done <<'LOCALES'
en_US.UTF-8|write|VELKBAT: could not write the environment report to standard output.
de_DE.UTF-8|write|VELKBAT: could not write the environment report to standard output.
ja_JP.UTF-8|write|VELKBAT: 環境情報を標準出力に書き込めませんでした。
C|none|VELKBAT: could not get the environment report (out of memory).
ja_JP.UTF-8|none|VELKBAT: 環境情報を取得できませんでした（メモリ不足）。
LOCALES

finish
