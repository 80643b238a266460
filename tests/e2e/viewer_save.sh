#!/bin/bash
# VELKVIEW.exe's save command through the real save dialog, filled in and
# confirmed as a user does: the file holds exactly the bytes of the report
# shown (code page 932, CR LF, no NUL), also over a file that was there, and
# nothing else is written anywhere; a failed write is a message box.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

save_dir="$scratch/saved"
mkdir -p "$save_dir"

# The registry as the program finds it, to compare with what it leaves. The
# shell's keys aside: there the standard dialog keeps the folders it saved
# in, as it does for every program that uses it.
registry() {
    local key
    for key in HKCU 'HKLM\Software'; do
        rm -f "$scratch/export.reg"
        "$WINE_RUN" --reg export "$key" "$(winepath_of "$scratch/export.reg")" >/dev/null 2>&1
        iconv -f UTF-16LE -t UTF-8 "$scratch/export.reg" | tr -d '\r' |
            awk '/^\[/ { shell = index($0, "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer") == 1 }
                 !shell'
    done
}

# saves_in VERSION LOCALE NAME -- saves twice to NAME: the second time over
# the first, after a refresh.
saves_in() {
    local what="${1:-NT} under $2" file="$save_dir/$3"
    with_windows "$1"
    export LC_ALL="$2"
    registry >"$scratch/registry.before"
    start_viewer
    for round in first second; do
        [ "$round" = first ] || view key "$F5"
        view text >"$scratch/shown.u16"
        view key "$KEY_S" ctrl
        view save "$(winepath_of "$file")" | tr -d '\r' >"$scratch/save.txt"
        if [ "$round" = first ]; then
            check "$what: no question over a new file" test "$(cat "$scratch/save.txt")" = saved
        else
            check "$what: the dialog asks before it replaces the file" grep -qx confirmed "$scratch/save.txt"
        fi
        sleep 0.5
        check "$what, $round save: the file holds the bytes of the report shown" \
            cmp -s "$file" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
        lone_report "$scratch/lone.txt"
        check "$what, $round save: which is a lone report, line by line" \
            diff <(report_lines "$file" | steady) <(report_lines "$scratch/lone.txt" | steady)
        check "$what, $round save: every line ends with CR LF, the last one too, and no NUL follows" \
            test "$(tr -d '\0' <"$file" | wc -c)" = "$(wc -c <"$file")" -a \
            "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" -a "$(tail -c 2 "$file" | hex)" = "0d 0a"
    done
    view key "$ESC"
    view closed
    status="$(viewer_exit)"
    check "$what: the program ends with status 0 ($status)" test "$status" = 0
    registry >"$scratch/registry.after"
    check "$what: the registry is as it was" diff "$scratch/registry.before" "$scratch/registry.after"
    unset LC_ALL
}
saves_in "" C report-nt.txt
saves_in win95 ja_JP.UTF-8 report-95.txt
check "the saves wrote their two files and nothing else there" \
    test "$(ls -A "$save_dir" | tr '\n' ' ')" = "report-95.txt report-nt.txt "
check "nothing was written beside the program" \
    test "$(ls -A "$program_dir" | tr '\n' ' ')" = "VELK32.dll VELKVIEW.exe "
cp "$save_dir/report-nt.txt" "$scratch/report-nt.before"

# A file that another program holds open: the dialog asks to replace it,
# the file cannot be created, and a message box says so.
with_windows ""
background_client="$viewer_client" start_background locker 9 lock "$(winepath_of "$save_dir/report-nt.txt")"
check "another program holds the file" grep -qx "locked 1" <(tr -d '\r' <"$scratch/locker.out")
start_viewer
view key "$KEY_S" ctrl
check "the dialog asks before it replaces the file" grep -qx confirmed <(view save "$(winepath_of "$save_dir/report-nt.txt")" | tr -d '\r')
view message | tr -d '\r' >"$scratch/message.txt"
check "a message box says the save failed" \
    grep -qx 'ファイルに保存できませんでした。保存先とディスクの空きを確認してください。' "$scratch/message.txt"
check "the window is still there" view wait
view key "$ESC"
view closed
status="$(viewer_exit)"
check "the program ends with status 0 ($status)" test "$status" = 0
release_background locker 9
check "the file held open is as it was" cmp -s "$save_dir/report-nt.txt" "$scratch/report-nt.before"

finish
