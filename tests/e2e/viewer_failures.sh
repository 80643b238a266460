#!/bin/bash
# VELKVIEW.exe beside a VELK32.dll that makes no report (FAILING_VELK32):
# without a first report a message box in the user's language and status 1,
# no window; without a new one the report shown stays, and a copy still
# gives the one shown, as it asks the library for nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

cp "$FAILING_VELK32" "$program_dir/VELK32.dll"

while IFS='|' read -r locale message; do
    launch_viewer VELK32_FAKE_REPORTS=0 LC_ALL="$locale"
    view message | tr -d '\r' >"$scratch/message.txt"
    check "$locale: without a report a message box says so" grep -qx "$message" "$scratch/message.txt"
    status="$(viewer_exit)"
    check "$locale: and the program ends with status 1 ($status)" test "$status" = 1
done <<'EOF_MESSAGES'
ja_JP.UTF-8|環境情報を作成できませんでした（メモリ不足）。
en_US.UTF-8|The environment report could not be made (out of memory).
EOF_MESSAGES

launch_viewer VELK32_FAKE_REPORTS=1 LC_ALL=ja_JP.UTF-8
check "with one report the window comes" view wait
view text >"$scratch/shown.u16"
check "and shows it" test "$(shown_lines "$scratch/shown.u16" | tr '\n' '|')" = "$VELK32_REPORT_VERSION_LINE|fake report|"
view key "$F5"
view message | tr -d '\r' >"$scratch/message.txt"
check "without a new report a message box says the one shown stays" \
    grep -qx '新しい環境情報を作成できませんでした（メモリ不足）。表示中の情報はそのままです。' "$scratch/message.txt"
check "and it does" cmp -s "$scratch/shown.u16" <(view text)
step put "earlier content"
view key "$KEY_C" ctrl
check "a copy gives the report shown" cmp -s <(step text) <(printf '%s\r\nfake report\r\n' "$VELK32_REPORT_VERSION_LINE")
view key "$ESC"
view closed
status="$(viewer_exit)"
check "the program ends with status 0 ($status)" test "$status" = 0

finish
